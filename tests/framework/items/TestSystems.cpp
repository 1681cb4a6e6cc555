// The systems these tests run with (see EngineFixture.h): physics, for drops and trigger pickups.

#include "../../engine/core/EngineFixture.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::testing {

void RegisterTestSystems() {
    detail::PhysicsWorld::Register();
}

}  // namespace engine::testing
