// The systems these tests run with (see EngineFixture.h): every engine system, then the module's own
// registration, as the game's main does (the route walks agents, tweens panels and plays sounds).

#include "../../engine/core/EngineFixture.h"
#include "engine/platform/EngineSystems.h"
#include "game/flow/GameFlow.h"

namespace engine::testing {

void RegisterTestSystems() {
    RegisterSystems();
    RegisterGameFlow();
}

}  // namespace engine::testing
