// The systems these tests run with (see EngineFixture.h): every engine system and the game's flow, as the
// game's main registers them.

#include "../../engine/core/EngineFixture.h"
#include "engine/platform/EngineSystems.h"
#include "game/flow/GameFlow.h"

namespace engine::testing {

void RegisterTestSystems() {
    RegisterSystems();
    RegisterGameFlow();
}

}  // namespace engine::testing
