// The systems these tests run with (see EngineFixture.h): physics for the blasts, the fire's trigger and
// the debris.

#include "../../engine/core/EngineFixture.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::testing {

void RegisterTestSystems() {
    detail::PhysicsWorld::Register();
}

}  // namespace engine::testing
