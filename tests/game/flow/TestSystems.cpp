// The systems these tests run with (see EngineFixture.h): the engine's that the game flow uses, then the
// module's own registration, as the game's main does.

#include "../../engine/core/EngineFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/ServicesSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameFlow.h"

namespace engine::testing {

void RegisterTestSystems() {
    UiSystem::Register();
    ServicesSystem::Register();
    RenderSystem::Register();
    RegisterGameFlow();
}

}  // namespace engine::testing
