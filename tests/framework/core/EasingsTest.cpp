// The easing curves and the Easer driver.

#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/Easer.h"
#include "framework/core/Easings.h"

namespace Vardex {
namespace {

using F = Easings::Function;

TEST(EasingsTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int id = 0; id < Easings::kFunctionCount; ++id) {
        const auto f = static_cast<F>(id);
        EXPECT_NEAR(Easings::Interpolate(0.0f, f), 0.0f, 1e-5f) << "function " << id;
        EXPECT_NEAR(Easings::Interpolate(1.0f, f), 1.0f, 1e-5f) << "function " << id;
    }
}

TEST(EasingsTest, KnownValues) {
    struct Case {
        F function;
        float p, expected;
    };
    const Case cases[] = {
        {F::Linear, 0.3f, 0.3f},
        {F::QuadraticEaseIn, 0.5f, 0.25f},
        {F::QuadraticEaseOut, 0.5f, 0.75f},
        {F::QuadraticEaseInOut, 0.25f, 0.125f},
        {F::QuadraticEaseInOut, 0.75f, 0.875f},
        {F::CubicEaseIn, 0.5f, 0.125f},
        {F::CubicEaseOut, 0.5f, 0.875f},
        {F::QuarticEaseOut, 0.5f, 0.9375f},
        {F::QuinticEaseInOut, 0.5f, 0.5f},
        {F::SineEaseInOut, 0.5f, 0.5f},
        {F::SineEaseOut, 1.0f / 3.0f, 0.5f},
        {F::CircularEaseOut, 0.5f, std::sqrt(0.75f)},
        {F::ExponentialEaseIn, 0.5f, 0.03125f},
        {F::ExponentialEaseOut, 0.5f, 0.96875f},
        {F::ExponentialEaseInOut, 0.25f, 0.015625f},
        {F::ElasticEaseIn, 0.5f, -0.70710678f * 0.03125f},
        {F::BackEaseIn, 0.5f, -0.375f},
        {F::BackEaseOut, 0.5f, 1.375f},
        {F::BounceEaseOut, 0.5f, 0.71875f},
        {F::BounceEaseIn, 0.5f, 0.28125f},
        {F::BounceEaseInOut, 0.25f, 0.5f * 0.28125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easings::Interpolate(c.p, c.function), c.expected, 1e-5f)
            << "function " << static_cast<int>(c.function) << " at " << c.p;
}

TEST(EasingsTest, AnUnknownFunctionIsLinear) {
    EXPECT_EQ(Easings::Interpolate(0.37f, static_cast<F>(99)), 0.37f);
    EXPECT_EQ(Easings::Interpolate(0.37f, static_cast<F>(-1)), 0.37f);
}

TEST(EasingsTest, StepFormMovesTheTimeAndClampsIt) {
    struct Case {
        const char* what;
        float time, duration, delta;
        bool reverse;
        float timeAfter;
    };
    const Case cases[] = {
        {"forward", 0.25f, 2.0f, 0.5f, false, 0.5f},
        {"backward", 0.25f, 2.0f, 0.25f, true, 0.125f},
        {"clamped at the end", 0.9f, 1.0f, 0.5f, false, 1.0f},
        {"clamped at the start", 0.1f, 1.0f, 0.5f, true, 0.0f},
        {"zero duration jumps to the end", 0.3f, 0.0f, 0.0f, false, 1.0f},
        {"zero duration in reverse jumps to the start", 0.3f, 0.0f, 0.0f, true, 0.0f},
        {"negative duration", 0.3f, -1.0f, 0.1f, false, 1.0f},
    };
    for (const Case& c : cases) {
        float t = c.time;
        const float eased = Easings::Interpolate(t, c.duration, c.delta, c.reverse, F::QuadraticEaseIn);
        EXPECT_FLOAT_EQ(t, c.timeAfter) << c.what;
        EXPECT_FLOAT_EQ(eased, c.timeAfter * c.timeAfter) << c.what;
    }
}

TEST(EaserTest, ReachesOneAfterItsDurationAndStaysThere) {
    Easer easer{F::CubicEaseOut, 0.5f};
    EXPECT_EQ(easer.InterpolatedValue(), 0.0f);
    float last = 0.0f;
    for (int i = 0; i < 5; ++i) {
        const float v = easer.Advance(0.1f);
        EXPECT_GE(v, last);
        last = v;
    }
    EXPECT_NEAR(easer.InterpolatedValue(), 1.0f, 1e-6f);
    easer.Advance(0.1f);
    EXPECT_EQ(easer.InterpolatedValue(), 1.0f);

    easer.Reset();
    EXPECT_EQ(easer.InterpolatedValue(), 0.0f);
    EXPECT_NEAR(easer.Advance(0.25f), Easings::Interpolate(0.5f, F::CubicEaseOut), 1e-6f);
}

TEST(EaserTest, ANonPositiveDurationJumpsToTheEnd) {
    for (float duration : {0.0f, -2.0f}) {
        Easer easer{F::SineEaseIn, duration};
        EXPECT_EQ(easer.Advance(0.0f), 1.0f) << duration;  // not inf * 0
        EXPECT_FALSE(std::isnan(easer.InterpolatedValue()));
    }
    Easer easer{F::Linear, 1.0f};
    easer.SetDuration(0.0f);
    EXPECT_EQ(easer.Duration(), 0.0f);
    EXPECT_EQ(easer.Advance(0.0f), 1.0f);
    easer.SetDuration(4.0f);
    easer.Reset();
    easer.SetFunction(F::QuadraticEaseIn);
    EXPECT_FLOAT_EQ(easer.Advance(2.0f), 0.25f);
}

}  // namespace
}  // namespace Vardex
