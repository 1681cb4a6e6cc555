// The systems these tests run with (see EngineFixture.h): every engine system, as an app's main does
// (the scene tests cast rays, play sounds and spawn pooled effects).

#include "../../engine/core/EngineFixture.h"
#include "engine/platform/EngineSystems.h"

namespace engine::testing {

void RegisterTestSystems() {
    RegisterSystems();
}

}  // namespace engine::testing
