// The systems these tests run with (see EngineFixture.h).

#include "../core/EngineFixture.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine::testing {

void RegisterTestSystems() {
    detail::PhysicsWorld::Register();
}

}  // namespace engine::testing
