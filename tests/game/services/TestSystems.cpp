// The systems these tests run with (see EngineFixture.h): every engine system, the game's flow and this
// module's registration, as the game's main registers them.

#include "../../engine/core/EngineFixture.h"
#include "engine/platform/EngineSystems.h"
#include "game/flow/GameFlow.h"
#include "game/services/GameServices.h"

namespace engine::testing {

void RegisterTestSystems() {
    RegisterSystems();
    RegisterGameFlow();
    RegisterGameServices();
}

}  // namespace engine::testing
