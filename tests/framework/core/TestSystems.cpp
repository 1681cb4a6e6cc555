// The systems these tests run with (see EngineFixture.h): the framework's core needs none.

#include "../../engine/core/EngineFixture.h"

namespace engine::testing {

void RegisterTestSystems() {}

}  // namespace engine::testing
