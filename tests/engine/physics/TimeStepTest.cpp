#include <vector>

#include "PhysicsTestScene.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

using TimeStepTest = PhysicsTest;

// Throws a ball and samples its position every 0.1 s of game time for one second.
std::vector<Vector3> Throw(float timeScale, float fixedStep) {
    Engine::Initialize();
    Time::SetTimeScale(timeScale);
    Time::SetFixedDeltaTime(fixedStep);
    Rigidbody* ball = PhysicsTest::Ball("Ball", Vector3{0, 1, 0}, 0.1f);
    ball->SetVelocity(Vector3{2, 4, 1});
    std::vector<Vector3> samples;
    const int framesPerSample = static_cast<int>(0.1f / (0.02f * timeScale) + 0.5f);
    for (int s = 0; s < 10; ++s) {
        for (int f = 0; f < framesPerSample; ++f) Engine::Step(0.02f);
        samples.push_back(ball->Position());
    }
    return samples;
}

TEST_F(TimeStepTest, SlowMotionFollowsTheSameTrajectoryInGameTime) {
    const std::vector<Vector3> normal = Throw(1.0f, 0.02f);
    const std::vector<Vector3> slow = Throw(0.2f, 0.004f);
    ASSERT_EQ(normal.size(), slow.size());
    for (size_t i = 0; i < normal.size(); ++i) {
        const float t = 0.1f * static_cast<float>(i + 1);
        // Exact in x and z; in y the steps differ only by the integration error g t (dt1 - dt2) / 2.
        EXPECT_NEAR(normal[i].x, slow[i].x, 1e-3f) << t;
        EXPECT_NEAR(normal[i].z, slow[i].z, 1e-3f) << t;
        EXPECT_NEAR(normal[i].y, slow[i].y, 9.81f * t * 0.016f / 2 + 1e-3f) << t;
        EXPECT_NEAR(normal[i].y, 1 + 4 * t - 9.81f * t * t / 2, 0.1f) << t;
    }
}

TEST_F(TimeStepTest, NothingMovesAtTimeScaleZero) {
    Rigidbody* ball = Ball("Ball", Vector3{0, 1, 0}, 0.1f);
    ball->SetVelocity(Vector3{1, 0, 0});
    Time::SetTimeScale(0);
    Engine::StepFrames(30);
    EXPECT_EQ(ball->Position(), (Vector3{0, 1, 0}));
    EXPECT_EQ(ball->Velocity(), (Vector3{1, 0, 0}));
}

TEST_F(TimeStepTest, OneBulletStepPerEnginePhysicsStep) {
    Rigidbody* ball = Ball("Ball", Vector3{0, 100, 0}, 0.1f);
    Time::SetFixedDeltaTime(0.01f);
    Engine::StepFrames(10, 0.05f);  // half a second: 50 steps of 0.01
    EXPECT_NEAR(ball->Velocity().y, -9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(ball->Position().y, 100 - 9.81f * 0.01f * 0.01f * 50 * 51 / 2, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
