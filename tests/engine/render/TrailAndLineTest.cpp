// Trails leave points as their object moves and drop them after their time; lines hand out the points set
// from code. Both work headless.

#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

class TrailAndLineTest : public testing::EngineTest {};

TEST_F(TrailAndLineTest, TrailLeavesPointsAtTheMinimumDistanceAndForgetsOldOnes) {
    GameObject* go = GameObject::Create("Projectile");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.45f;
    trail->minVertexDistance = 1.0f;
    for (int i = 0; i < 10; ++i) {
        go->GetTransform().SetPosition({i * 0.5f, 0, 0});
        Engine::Step(0.1f);
    }
    // Positions 0 .. 4.5 every half unit: a point at each whole unit, the ones older than 0.45 s gone.
    ASSERT_EQ(trail->PositionCount(), 2);
    EXPECT_EQ(trail->Points()[0].position, Vector3(3, 0, 0));
    EXPECT_EQ(trail->Points()[1].position, Vector3(4, 0, 0));

    std::vector<Vector3> strip;
    trail->CollectPoints(strip);
    ASSERT_EQ(strip.size(), 3u);
    EXPECT_EQ(strip[0], Vector3(4.5f, 0, 0));  // the head is the object itself
    EXPECT_EQ(strip[2], Vector3(3, 0, 0));

    trail->emitting = false;
    Engine::StepFrames(6, 0.1f);
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(TrailAndLineTest, ShowingAHiddenTrailStartsItAfresh) {
    GameObject* go = GameObject::Create("Arrow");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->minVertexDistance = 0.1f;
    go->GetTransform().SetPosition({0, 0, 0});
    Engine::Step(0.1f);
    go->GetTransform().SetPosition({0, 0, 1});
    Engine::Step(0.1f);
    ASSERT_EQ(trail->PositionCount(), 2);
    trail->SetEnabled(false);  // hidden until launched
    go->GetTransform().SetPosition({50, 0, 0});
    Engine::Step(0.1f);
    EXPECT_EQ(trail->PositionCount(), 2);
    trail->SetEnabled(true);  // launched from far away: no streak from the old place
    EXPECT_EQ(trail->PositionCount(), 0);
    Engine::Step(0.1f);
    ASSERT_EQ(trail->PositionCount(), 1);
    EXPECT_EQ(trail->Points()[0].position, Vector3(50, 0, 0));
}

TEST_F(TrailAndLineTest, LinePointsInWorldOrLocalSpaceAndLooped) {
    GameObject* go = GameObject::Create("Line");
    go->GetTransform().SetPosition({10, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    line->SetPosition(7, {9, 9, 9});  // out of range: ignored
    std::vector<Vector3> points;
    line->CollectPoints(points);
    EXPECT_EQ(points.back(), Vector3(1, 1, 0));

    line->useWorldSpace = false;
    line->loop = true;
    points.clear();
    line->CollectPoints(points);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1], Vector3(11, 0, 0));
    EXPECT_EQ(points[3], points[0]);

    line->SetPositionCount(5);
    EXPECT_EQ(line->GetPosition(4), Vector3(1, 1, 0));
    EXPECT_EQ(line->GetPosition(-1), Vector3::zero);
}

}  // namespace
}  // namespace engine
