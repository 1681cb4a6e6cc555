// The systems these tests run with (see EngineFixture.h).

#include "EngineFixture.h"

namespace engine::testing {

void RegisterTestSystems() {
    // Core alone: no systems.
}

}  // namespace engine::testing
