// The systems these tests run with (see EngineFixture.h).

#include "../core/EngineFixture.h"

#include "engine/animation/AnimatorSystem.h"

namespace engine::testing {

void RegisterTestSystems() {
    AnimatorSystem::Register();
}

}  // namespace engine::testing
