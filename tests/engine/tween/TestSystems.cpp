// The systems these tests run with (see EngineFixture.h).

#include "../core/EngineFixture.h"

#include "engine/tween/TweenSystem.h"

namespace engine::testing {

void RegisterTestSystems() {
    TweenSystem::Register();
}

}  // namespace engine::testing
