// The systems these tests run with (see EngineFixture.h).

#include "../core/EngineFixture.h"

#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::testing {

void RegisterTestSystems() {
    detail::PhysicsWorld::Register();
    NavigationSystem::Register();
}

}  // namespace engine::testing
