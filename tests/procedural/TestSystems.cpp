// The systems these tests run with (see EngineFixture.h).

#include "../engine/core/EngineFixture.h"
#include "engine/render/RenderSystem.h"

namespace engine::testing {

void RegisterTestSystems() {
    RenderSystem::Register();
}

}  // namespace engine::testing
