// The systems these tests run with (see EngineFixture.h): items need none of their own.

#include "../../engine/core/EngineFixture.h"

namespace engine::testing {

void RegisterTestSystems() {}

}  // namespace engine::testing
