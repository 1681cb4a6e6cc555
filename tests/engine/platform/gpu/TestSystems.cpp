// The systems these tests run with (see EngineFixture.h).

#include "../../core/EngineFixture.h"

#include "engine/platform/EngineSystems.h"

namespace engine::testing {

void RegisterTestSystems() {
    RegisterSystems();
}

}  // namespace engine::testing
