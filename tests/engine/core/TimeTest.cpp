/*
 * Checks that fixed steps keep pace with scaled game time and that odd inputs to the clock are
 * limited.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct StepCounter : Behaviour {
    int steps = 0;
    float lastStepDelta = 0;
    double lastStepTime = 0;
    void FixedUpdate() override {
        ++steps;
        lastStepDelta = Time::DeltaTime();
        lastStepTime = Time::GameTimeAsDouble();
    }
};

using TimeTest = testing::EngineTest;

TEST_F(TimeTest, PhysicsStepsFollowGameTime) {
    struct Case {
        float timeScale, step;
        int expectedPerRealSecond;
    };
    // Steps per real second are timeScale / step: 0.2 / 0.004 = 50 and 0.2 / 0.02 = 10, while
    // scale 0 gives none.
    for (Case c :
         {Case{1.0f, 0.02f, 50}, Case{0.2f, 0.004f, 50}, Case{0.2f, 0.02f, 10}, Case{0.0f, 0.02f, 0}}) {
        Engine::Initialize();
        auto* counter = GameObject::Create("C")->AddComponent<StepCounter>();
        Time::SetTimeScale(c.timeScale);
        Time::SetFixedDeltaTime(c.step);
        // A zero-length frame lets Start run without moving time, so the 60 frames below measure
        // one full second.
        Engine::Step(0.0f);  // Start
        counter->steps = 0;
        Engine::StepFrames(60);
        EXPECT_NEAR(counter->steps, c.expectedPerRealSecond, 1) << c.timeScale << " " << c.step;
        if (c.expectedPerRealSecond) {
            EXPECT_FLOAT_EQ(counter->lastStepDelta, c.step);
        }
    }
}

TEST_F(TimeTest, FrameTimeIsCappedAndScaled) {
    Time::SetTimeScale(0.5f);
    Engine::Step(1.0f);
    // The cap is applied before the scale, so a 1 s frame yields the cap as unscaled time and half
    // of it as game time.
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::kMaximumDeltaTime);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::kMaximumDeltaTime * 0.5f);
    EXPECT_FLOAT_EQ(Time::GameTime(), Time::kMaximumDeltaTime * 0.5f);
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::SetFixedDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
}

}  // namespace
}  // namespace engine
