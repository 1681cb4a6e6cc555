// The systems these tests run with (see EngineFixture.h): physics for the player's queries, input for
// the selection keys.

#include "../../engine/core/EngineFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::testing {

void RegisterTestSystems() {
    detail::PhysicsWorld::Register();
    InputSystem::Register();
}

}  // namespace engine::testing
