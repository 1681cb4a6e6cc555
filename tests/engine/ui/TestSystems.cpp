// The systems these tests run with (see EngineFixture.h).

#include "../core/EngineFixture.h"

#include "engine/ui/UiSystem.h"

namespace engine::testing {

void RegisterTestSystems() {
    UiSystem::Register();
}

}  // namespace engine::testing
