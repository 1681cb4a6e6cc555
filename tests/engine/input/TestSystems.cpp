// The systems these tests run with (see EngineFixture.h).

#include "../core/EngineFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {

void RegisterTestSystems() {
    InputSystem::Register();
    UiSystem::Register();
}

}  // namespace engine::testing
