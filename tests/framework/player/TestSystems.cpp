// The systems these tests run with (see EngineFixture.h): physics for the capsule and the queries, input
// for the scripted run.

#include "../../engine/core/EngineFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::testing {

void RegisterTestSystems() {
    detail::PhysicsWorld::Register();
    InputSystem::Register();
}

}  // namespace engine::testing
