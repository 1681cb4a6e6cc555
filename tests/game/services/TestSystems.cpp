// The systems these tests run with (see EngineFixture.h): the engine's that the services use, then the
// game modules' registrations, as the game's main does.

#include "../../engine/core/EngineFixture.h"
#include "engine/services/ServicesSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameFlow.h"
#include "game/services/GameServices.h"

namespace engine::testing {

void RegisterTestSystems() {
    UiSystem::Register();
    ServicesSystem::Register();
    RegisterGameFlow();
    RegisterGameServices();
}

}  // namespace engine::testing
