/*
 * Checks the scalar maths helpers against small tables of known values, then checks the smoothing
 * and noise functions by their properties over many samples. Exact comparison is used where a
 * result must land on a precise value, and a tolerance where float rounding is expected. Edge
 * inputs such as NaN, infinity, empty ranges and zero time steps are included, because callers get
 * a defined result for them.
 */
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Inputs a and b are passed in that order; their meaning depends on the test using the row.
struct Case2 {
    float a, b, expected;
};
struct Case3 {
    float a, b, c, expected;
};

TEST(Mathf, ClampsAndLerps) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 5.0f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 10), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);  // empty range: no division by zero
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
    // 3t^2 - 2t^3 at t = 0.25 is 0.1875 - 0.03125 = 0.15625, which floats hold exactly.
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 2.0f), 1.0f);
}

TEST(Mathf, AngleHelpersTakeTheShortWayRound) {
    // Differences fall in (-180, 180]: 190 becomes 190 - 360 = -170, and a half turn reads as +180
    // from either side.
    const Case2 delta[] = {{0, 190, -170}, {10, 350, -20}, {350, 10, 20}, {0, 180, 180},
                           {0, -180, 180}, {720, 90, 90},  {0, 0, 0}};
    for (const Case2& c : delta)
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " " << c.b;
    // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 3.0f), -10.0f, 1e-4f);  // t clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // When the step covers the rest of the way the target itself is returned, so this is exactly
    // 10 and not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(Mathf, MoveTowardsLandsExactly) {
    // A step larger than the gap stops at the target, and a negative step moves away from it.
    const Case3 cases[] = {{0, 10, 3, 3}, {0, 10, 20, 10}, {0, -10, 3, -3}, {5, 5, 1, 5}, {0, 10, -2, -2}};
    for (const Case3& c : cases) EXPECT_EQ(Mathf::MoveTowards(c.a, c.b, c.c), c.expected);
}

TEST(Mathf, RepeatAndPingPong) {
    // -1e-7 + 360 rounds to 360 in float, so that row needs the result brought back below the
    // length. A zero length gives 0.
    const Case2 repeat[] = {{370, 360, 10},   {-10, 360, 350}, {720, 360, 0},
                            {-1e-7f, 360, 0}, {5.5f, 2, 1.5f}, {3, 0, 0}};
    for (const Case2& c : repeat) {
        const float r = Mathf::Repeat(c.a, c.b);
        EXPECT_NEAR(r, c.expected, 1e-4f) << c.a << " " << c.b;
        if (c.b > 0) {
            EXPECT_LT(r, c.b);  // half-open: never the length itself
        }
    }
    // The value rises to the length and falls back, with a period of twice the length: 3 with
    // length 2 gives 4 - 3 = 1.
    const Case2 ping[] = {{0, 2, 0}, {1, 2, 1}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}};
    for (const Case2& c : ping) EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << c.a;
}

TEST(Mathf, SignAndApproximately) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);  // zero counts as positive
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the operands: a gap near 1e-4 passes at 1000 but fails at 1, and
    // 1e-7 passes beside 1 but fails beside 0.
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-7f));
}

TEST(Mathf, RoundingRules) {
    struct Case {
        float v;
        float round, halfEven;
        int roundInt, floorInt, ceilInt;
    };
    // The two rounding rules differ only on ties: 2.5 goes to 3 away from zero but to 2 as the
    // even neighbour, while 3.5 gives 4 under both.
    const Case cases[] = {
        {2.5f, 3, 2, 3, 2, 3},       {3.5f, 4, 4, 4, 3, 4},      {-2.5f, -3, -2, -3, -3, -2},
        {0.5f, 1, 0, 1, 0, 1},       {-0.5f, -1, -0, -1, -1, 0}, {1.4999f, 1, 1, 1, 1, 2},
        {-1.5f, -2, -2, -2, -2, -1}, {7, 7, 7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(Mathf::Round(c.v), c.round);
        EXPECT_EQ(Mathf::RoundHalfToEven(c.v), c.halfEven);
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.roundInt);
        EXPECT_EQ(Mathf::FloorToInt(c.v), c.floorInt);
        EXPECT_EQ(Mathf::CeilToInt(c.v), c.ceilInt);
    }
    // Out-of-range conversions saturate instead of being undefined.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // This is INT_MIN itself, which float represents exactly, so it is the lowest value in range.
    EXPECT_EQ(Mathf::RoundToInt(-2147483648.0f), INT_MIN);
}

TEST(Mathf, SmoothDampIsCriticallyDampedAndSafe) {
    // The velocity is passed by reference and carries the spring's state from call to call, so
    // each simulated spring below has its own variable.
    float vel = 0, x = 0;
    float previous = 0;
    // 120 steps of 1/60 s make 2 s, or eight smoothing times. On the way the value must neither
    // turn back nor overshoot the target.
    for (int i = 0; i < 120; ++i) {
        x = Mathf::SmoothDamp(x, 10, vel, 0.25f, 1.0f / 60.0f);
        ASSERT_GE(x, previous);
        ASSERT_LE(x, 10.0f);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-2f);
    // After roughly one smoothing time the spring has covered most of the way.
    float v2 = 0, y = 0;
    // 15 steps of 1/60 s are 0.25 s, exactly one smoothing time.
    for (int i = 0; i < 15; ++i) y = Mathf::SmoothDamp(y, 1, v2, 0.25f, 1.0f / 60.0f);
    EXPECT_GT(y, 0.5f);
    EXPECT_LT(y, 0.9f);
    // Max speed caps the step; paused frames and zero smoothing time stay finite.
    float v3 = 0;
    // A top speed of 5 over a 0.1 s step allows a move of at most 0.5.
    EXPECT_LE(Mathf::SmoothDamp(0, 100, v3, 0.1f, 0.1f, 5), 0.5f + 1e-5f);
    float v4 = 2;
    // With a zero time step both the position and the stored velocity must stay as they were.
    EXPECT_EQ(Mathf::SmoothDamp(3, 100, v4, 0.1f, 0), 3.0f);
    EXPECT_EQ(v4, 2.0f);
    EXPECT_TRUE(std::isfinite(Mathf::SmoothDamp(3, 100, v4, 0, 0.02f)));
    EXPECT_TRUE(std::isfinite(v4));
}

TEST(Mathf, PerlinNoiseIsSmoothDeterministicAndInUnitRange) {
    // The bounds start at opposite ends of the range so that samples can only pull them outwards.
    float lo = 1, hi = 0;
    double sum = 0;
    int n = 0;
    // Steps that are not simple fractions keep the samples from settling on lattice points, where
    // the noise is a constant 0.5.
    for (float y = -20.0f; y < 20.0f; y += 0.173f) {
        for (float x = -20.0f; x < 20.0f; x += 0.191f) {
            const float v = Mathf::PerlinNoise(x, y);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            // Continuous: a tiny step changes the value only a little.
            ASSERT_LT(std::fabs(Mathf::PerlinNoise(x + 1e-3f, y) - v), 1e-2f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
            ++n;
        }
    }
    EXPECT_NEAR(sum / n, 0.5, 0.05);
    EXPECT_LT(lo, 0.2f);  // it really varies over most of the range
    EXPECT_GT(hi, 0.8f);
    EXPECT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);  // lattice points
    EXPECT_EQ(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.3f, 2.7f));
    // Swapping the coordinates must change the value, so the noise is not mirrored across the
    // diagonal.
    EXPECT_NE(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(2.7f, 1.3f));
    EXPECT_EQ(Mathf::PerlinNoise(std::nanf(""), 1), 0.5f);
    // Floats near 1e9 are 64 apart, so the added 0.5 is lost; the check is only that huge
    // coordinates still give a value in range.
    const float far = Mathf::PerlinNoise(1e9f + 0.5f, -3e8f);
    EXPECT_TRUE(far >= 0.0f && far <= 1.0f);

    for (float x = -10.0f; x < 10.0f; x += 0.137f) {
        const float v = Mathf::Perlin1D(x);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(Mathf::Perlin1D(4), 0.5f);
}

}  // namespace
}  // namespace engine
