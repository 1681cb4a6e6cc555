#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

struct Sample {
    float t, value;
};

void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) EXPECT_NEAR(curve.Evaluate(s.t), s.value, 1e-6f) << "t=" << s.t;
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    ExpectSamples(AnimationCurve{}, {{-1, 0}, {0, 0}, {5, 0}});
    ExpectSamples(AnimationCurve{{2, 7}}, {{-1, 7}, {2, 7}, {9, 7}});
}

TEST(AnimationCurve, DefaultCurvesHitTheirKeysAndClampOutside) {
    ExpectSamples(AnimationCurve::Constant(0, 1, 1), {{-5, 1}, {0, 1}, {0.3f, 1}, {1, 1}, {4, 1}});
    ExpectSamples(AnimationCurve::Linear(0, 0.8f, 1, 1),
                  {{0, 0.8f}, {0.5f, 0.9f}, {1, 1}, {2, 1}, {-1, 0.8f}});
    ExpectSamples(AnimationCurve::Linear(0, 0, 2, 4), {{0.5f, 1}, {1, 2}, {1.5f, 3}});
    // Ease-in-out from 1 to 0: flat at both ends, h00 = 2s^3 - 3s^2 + 1 in between.
    ExpectSamples(AnimationCurve::EaseInOut(0, 1, 1, 0), {{0, 1}, {0.25f, 0.84375f}, {0.5f, 0.5f}, {1, 0}});
    // Keys given only as (time, value) are flat: midpoints sit half-way.
    const AnimationCurve falloff{{0, 1}, {0.8f, 0.5f}, {1, 0}};
    ExpectSamples(falloff, {{0, 1}, {0.4f, 0.75f}, {0.8f, 0.5f}, {0.9f, 0.25f}, {1, 0}, {1.5f, 0}});
    EXPECT_EQ(AnimationCurve::Linear(3, 1, 3, 2).Length(), 1);  // equal times: one key
}

TEST(AnimationCurve, TangentsAreScaledBySegmentLength) {
    // Leaving (0, 0) with slope 2 over a 2 s segment: at s = 0.5, h10 * dt * m = 0.125 * 2 * 2.
    const AnimationCurve outOnly{Keyframe{0, 0, 0, 2}, Keyframe{2, 0, 0, 0}};
    EXPECT_NEAR(outOnly.Evaluate(1), 0.5f, 1e-6f);
    // The right key's in tangent enters with h11 = s^3 - s^2.
    const AnimationCurve inOnly{Keyframe{0, 0, 0, 0}, Keyframe{2, 0, 2, 0}};
    EXPECT_NEAR(inOnly.Evaluate(1), -0.5f, 1e-6f);
    // The out tangent of the right key and in tangent of the left key play no part.
    const AnimationCurve unused{Keyframe{0, 0, 99, 0}, Keyframe{2, 0, 0, 99}};
    EXPECT_NEAR(unused.Evaluate(1), 0.0f, 1e-6f);
    // An infinite tangent makes the segment a step.
    const AnimationCurve step{Keyframe{0, 3, 0, INFINITY}, Keyframe{1, 5}};
    ExpectSamples(step, {{0.5f, 3}, {0.99f, 3}, {1, 5}});
}

TEST(AnimationCurve, KeysStaySortedAndUnique) {
    AnimationCurve c{{1, 10}, {0, 0}, {2, 20}, {1, 99}};  // unsorted, one duplicate time
    ASSERT_EQ(c.Length(), 3);
    EXPECT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_EQ(c.Keys()[1].value, 10.0f);  // the first key at a time wins
    EXPECT_EQ(c.AddKey(0.5f, 5), 1);
    EXPECT_EQ(c.AddKey(2, 1), -1);
    EXPECT_EQ(c.AddKey(NAN, 1), -1);
    EXPECT_EQ(c.AddKey(3, 30), 4);
    EXPECT_EQ(c.Length(), 5);
    for (int i = 1; i < c.Length(); ++i) EXPECT_LT(c.Keys()[i - 1].time, c.Keys()[i].time);
    EXPECT_EQ(c.Evaluate(NAN), 0.0f);  // NaN time reads the first key, never out of bounds
}

}  // namespace
}  // namespace engine
