// Scene services found through Singleton, and the world's north.

#include <gtest/gtest.h>

#include "../../engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "framework/core/WorldManager.h"

namespace Vardex {
namespace {

// Asks for a scene service through its static Instance call while instances are created, hidden
// and destroyed, and checks which one comes back. Each destruction is followed by an engine step
// before the next lookup, so that it has taken effect. A second test turns the north angle and
// compares the resulting direction with the engine's axis vectors.
class SingletonTest : public engine::testing::EngineTest {};

TEST_F(SingletonTest, FindsTheFirstActiveInstanceAndCreatesNothing) {
    EXPECT_EQ(WorldManager::Instance(), nullptr);
    EXPECT_EQ(engine::FindFirstObjectByType<WorldManager>(true), nullptr) << "nothing was created";

    auto* hidden = engine::GameObject::Create("Hidden")->AddComponent<WorldManager>();
    hidden->GetGameObject().SetActive(false);
    EXPECT_EQ(WorldManager::Instance(), nullptr) << "inactive instances are not found";

    auto* first = engine::GameObject::Create("World")->AddComponent<WorldManager>();
    auto* second = engine::GameObject::Create("World 2")->AddComponent<WorldManager>();
    // The hidden instance was created earlier and still exists, so being active counts here, not
    // age alone.
    EXPECT_EQ(WorldManager::Instance(), first);
    EXPECT_EQ(WorldManager::Instance(), first);

    engine::Destroy(&first->GetGameObject());
    engine::Engine::Step();
    EXPECT_EQ(WorldManager::Instance(), second) << "a destroyed instance is looked up again";

    engine::Destroy(&second->GetGameObject());
    engine::Engine::Step();
    EXPECT_EQ(WorldManager::Instance(), nullptr) << "none for a destroyed instance";
}

TEST_F(SingletonTest, NorthIsForwardTurnedAboutUp) {
    auto* world = engine::GameObject::Create("World")->AddComponent<WorldManager>();
    struct Case {
        float angle;
        engine::Vector3 north;
    };
    // Positive angles turn from forward towards right: 90 gives right and -90 gives left.
    for (const Case& c : {Case{0, engine::Vector3::forward}, Case{90, engine::Vector3::right},
                          Case{-90, engine::Vector3::left}, Case{180, engine::Vector3::back}}) {
        world->m_NorthAngleDirection = c.angle;
        const engine::Vector3 n = world->NorthDirection();
        // Turning by 90 or 180 degrees leaves small rounding errors in float, so each component is
        // compared within a tolerance.
        EXPECT_NEAR(n.x, c.north.x, 1e-5f) << c.angle;
        EXPECT_NEAR(n.y, c.north.y, 1e-5f) << c.angle;
        EXPECT_NEAR(n.z, c.north.z, 1e-5f) << c.angle;
        EXPECT_EQ(world->GetNorthDirection(), n);
    }
}

}  // namespace
}  // namespace Vardex
