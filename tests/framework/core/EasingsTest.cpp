// The easing curves and the Easer driver.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "framework/core/Easer.h"
#include "framework/core/Easings.h"

namespace Vardex {
namespace {

using F = Easings::Function;

// The loop needs the function values to run from 0 to kFunctionCount - 1 without gaps. A gap would
// pass unnoticed, because an unknown value is treated as linear and also goes from 0 to 1.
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
    // Most rows can be checked by hand. QuadraticEaseInOut at 0.25 is 2 * 0.0625 = 0.125, and at
    // 0.75 it is 1 - 0.125 = 0.875. BounceEaseIn at 0.5 is 1 - 0.71875 = 0.28125, and the in-out
    // form at 0.25 is half of that. The back curves give -0.375 and 1.375, so results must not be
    // clamped to the range 0 to 1.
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

// Every curve at points inside (0, 1), both halves of the in-out curves included. The expected values
// were computed apart from this code, in double precision, with the in-out curves built from their in
// and out halves and the out curves as mirrors of the in curves (bounce: out from its four arcs).
TEST(EasingsTest, EveryCurveMatchesItsEquationInside) {
    // Two points lie in the first half of the in-out curves and two in the second. CubicEaseInOut
    // at 0.2 is half the in curve at 0.4, 0.064 / 2 = 0.032; at 0.7 it is 0.5 plus half the out
    // curve at 0.4, 0.5 + 0.784 / 2 = 0.892.
    constexpr float kPoints[] = {0.2f, 0.45f, 0.7f, 0.85f};
    struct Case {
        F function;
        // One value per entry of kPoints, in the same order, since the loop below uses one index
        // for both.
        float expected[4];
    };
    const Case cases[] = {
        {F::Linear, {0.2f, 0.45f, 0.7f, 0.85f}},
        {F::QuadraticEaseIn, {0.04f, 0.2025f, 0.49f, 0.7225f}},
        {F::QuadraticEaseOut, {0.36f, 0.6975f, 0.91f, 0.9775f}},
        {F::QuadraticEaseInOut, {0.08f, 0.405f, 0.82f, 0.955f}},
        {F::CubicEaseIn, {0.008f, 0.091125f, 0.343f, 0.614125f}},
        {F::CubicEaseOut, {0.488f, 0.833625f, 0.973f, 0.996625f}},
        {F::CubicEaseInOut, {0.032f, 0.3645f, 0.892f, 0.9865f}},
        {F::QuarticEaseIn, {0.0016f, 0.04100625f, 0.2401f, 0.5220062f}},
        {F::QuarticEaseOut, {0.5904f, 0.9084937f, 0.9919f, 0.9994937f}},
        {F::QuarticEaseInOut, {0.0128f, 0.32805f, 0.9352f, 0.99595f}},
        {F::QuinticEaseIn, {0.00032f, 0.01845281f, 0.16807f, 0.4437053f}},
        {F::QuinticEaseOut, {0.67232f, 0.9496716f, 0.99757f, 0.9999241f}},
        {F::QuinticEaseInOut, {0.00512f, 0.295245f, 0.96112f, 0.998785f}},
        {F::SineEaseIn, {0.04894348f, 0.239594f, 0.5460095f, 0.7665546f}},
        {F::SineEaseOut, {0.309017f, 0.649448f, 0.8910065f, 0.9723699f}},
        {F::SineEaseInOut, {0.0954915f, 0.4217828f, 0.7938926f, 0.9455033f}},
        {F::CircularEaseIn, {0.0202041f, 0.1069714f, 0.2858572f, 0.4732173f}},
        {F::CircularEaseOut, {0.6f, 0.8351647f, 0.9539392f, 0.988686f}},
        {F::CircularEaseInOut, {0.04174243f, 0.2820551f, 0.9f, 0.9769696f}},
        {F::ExponentialEaseIn, {0.00390625f, 0.02209709f, 0.125f, 0.3535534f}},
        {F::ExponentialEaseOut, {0.75f, 0.9558058f, 0.9921875f, 0.9972379f}},
        {F::ExponentialEaseInOut, {0.0078125f, 0.25f, 0.96875f, 0.9960938f}},
        {F::ElasticEaseIn, {-0.003160223f, 0.005158462f, 0.123461f, -0.3524635f}},
        {F::ElasticEaseOut, {1.146946f, 1.042973f, 1.001222f, 0.9997833f}},
        {F::ElasticEaseInOut, {0.007430129f, -0.1134976f, 1.009657f, 1.000611f}},
        {F::BackEaseIn, {-0.1095571f, -0.3533348f, -0.2233119f, 0.2282331f}},
        {F::BackEaseOut, {0.9582282f, 1.376854f, 1.215705f, 1.064724f}},
        {F::BackEaseInOut, {-0.1582113f, 0.2254424f, 1.177317f, 1.107853f}},
        {F::BounceEaseIn, {0.08775623f, 0.2998125f, 0.319375f, 0.8298437f}},
        {F::BounceEaseOut, {0.3025f, 0.7826875f, 0.91675f, 0.9259557f}},
        {F::BounceEaseInOut, {0.1365f, 0.4621875f, 0.946f, 0.958375f}},
    };
    // Raising kFunctionCount without adding a row here stops the build, so a new curve cannot go
    // untested by accident.
    static_assert(std::size(cases) == Easings::kFunctionCount, "one row per curve");
    for (const Case& c : cases)
        for (size_t i = 0; i < std::size(kPoints); ++i)
            EXPECT_NEAR(Easings::Interpolate(kPoints[i], c.function), c.expected[i], 2e-5f)
                << "function " << static_cast<int>(c.function) << " at " << kPoints[i];
}

// The casts make values above and below the valid range. The comparison is exact because the
// linear fallback hands the time back unchanged.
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
    // The time moves by delta / duration and stays within 0 and 1: 0.25 + 0.5 / 2 = 0.5 forward,
    // 0.25 - 0.25 / 2 = 0.125 backward. A duration of zero would divide zero by zero, so a
    // duration that is not positive goes straight to the end that the direction points to.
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
        // Interpolate writes the moved time back through its first argument, so it gets a local
        // copy of the constant row's value.
        float t = c.time;
        const float eased = Easings::Interpolate(t, c.duration, c.delta, c.reverse, F::QuadraticEaseIn);
        EXPECT_FLOAT_EQ(t, c.timeAfter) << c.what;
        // The quadratic curve squares its input, so this shows that the result belongs to the time
        // after the step: for the first row 0.5 * 0.5 = 0.25, not 0.25 * 0.25.
        EXPECT_FLOAT_EQ(eased, c.timeAfter * c.timeAfter) << c.what;
    }
}

TEST(EaserTest, ReachesOneAfterItsDurationAndStaysThere) {
    Easer easer{F::CubicEaseOut, 0.5f};
    EXPECT_EQ(easer.InterpolatedValue(), 0.0f);
    float last = 0.0f;
    // Five steps of 0.1 add up to the duration of 0.5. The value may not fall between steps, which
    // holds because the cubic out curve only rises.
    for (int i = 0; i < 5; ++i) {
        const float v = easer.Advance(0.1f);
        EXPECT_GE(v, last);
        last = v;
    }
    // Only near 1, as five float additions of 0.1 may miss 0.5 by a rounding error. The further
    // step overshoots the end, and clamping then makes the value exactly 1.
    EXPECT_NEAR(easer.InterpolatedValue(), 1.0f, 1e-6f);
    easer.Advance(0.1f);
    EXPECT_EQ(easer.InterpolatedValue(), 1.0f);

    easer.Reset();
    EXPECT_EQ(easer.InterpolatedValue(), 0.0f);
    // A step of 0.25 against a duration of 0.5 is half way, provided Reset put the time back to
    // zero.
    EXPECT_NEAR(easer.Advance(0.25f), Easings::Interpolate(0.5f, F::CubicEaseOut), 1e-6f);
}

TEST(EaserTest, ANonPositiveDurationJumpsToTheEnd) {
    for (float duration : {0.0f, -2.0f}) {
        Easer easer{F::SineEaseIn, duration};
        EXPECT_EQ(easer.Advance(0.0f), 1.0f) << duration;  // not inf * 0
        EXPECT_FALSE(std::isnan(easer.InterpolatedValue()));
    }
    // The same rule has to hold when the duration is set later and not through the constructor.
    Easer easer{F::Linear, 1.0f};
    easer.SetDuration(0.0f);
    EXPECT_EQ(easer.Duration(), 0.0f);
    EXPECT_EQ(easer.Advance(0.0f), 1.0f);
    easer.SetDuration(4.0f);
    // The zero duration left the easer at its end, so without this the next step would stay at 1.
    // From zero, 2 / 4 = 0.5, and squared that is 0.25.
    easer.Reset();
    easer.SetFunction(F::QuadraticEaseIn);
    EXPECT_FLOAT_EQ(easer.Advance(2.0f), 0.25f);
}

}  // namespace
}  // namespace Vardex
