/*
 * Tests the two-, three- and four-component vectors: arithmetic, normalisation, angles, stepping
 * towards a target and conversion to text and GLM types. Exact equality is used where floats give
 * an exact answer, and Near or EXPECT_NEAR after roots, trigonometry or many steps. Lengths below
 * 1e-5 count as zero, so normalising gives the zero vector. SmoothDamp keeps its velocity in a
 * variable of the caller, which must be passed back on every step.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

using test::Near;

TEST(Vector3, ArithmeticIndexingAndExactEquality) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(v - Vector3(1, 1, 1), Vector3(0, 1, 2));
    EXPECT_EQ(-v, Vector3(-1, -2, -3));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(v / 2.0f, Vector3(0.5f, 1, 1.5f));
    // Step by step: (1, 2, 3) becomes (2, 3, 4), then (4, 6, 8), then (3, 5, 7), and a third of
    // that is the expected value.
    v += Vector3::one;
    v *= 2;
    v -= Vector3::one;
    v /= 3;
    EXPECT_EQ(v, Vector3(1, 5.0f / 3, 7.0f / 3));
    v[0] = 9;
    EXPECT_EQ(v.x, 9.0f);
    EXPECT_EQ(v[2], v.z);
    // 3.0000002f is the very next float after 3, the smallest difference there can be.
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0000002f));  // no tolerance in ==
    EXPECT_EQ(Vector3(), Vector3::zero);
}

TEST(Vector3, BasisFollowsTheLeftHandedFrame) {
    // Swapping the operands of a cross product flips its sign, so these three lines fix both the
    // operand order and the direction of the axes.
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_EQ(Vector3::left, -Vector3::right);
    EXPECT_EQ(Vector3::back, -Vector3::forward);
    EXPECT_EQ(Vector3::down, -Vector3::up);
}

TEST(Vector3, NormalizedCutsOffAtOneHundredThousandth) {
    struct Case {
        Vector3 v;
        Vector3 expected;
    };
    // 2e-5 lies just above the cutoff and becomes a unit vector, while 0.9e-5 lies just below it
    // and becomes zero.
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, 0, 2e-5f}, {0, 0, 1}},      {{0, 0, 0.9e-5f}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},       {{-1e-6f, 1e-6f, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.v.Normalized(), c.expected, 1e-6f)) << c.v;
        // The in-place form must give exactly what the copying form gives.
        Vector3 v = c.v;
        v.Normalize();
        EXPECT_EQ(v, c.v.Normalized());
    }
}

TEST(Vector3, AnglesInDegrees) {
    struct Case {
        Vector3 from, to;
        float angle;
    };
    // In the last case the cosine is about 1 - 5e-7, where neighbouring floats lie 6e-8 apart. An
    // arccosine of it can be off by about 0.002 degrees, well outside the tolerance of 1e-4.
    const Case cases[] = {
        {Vector3::right, Vector3::up, 90},       {Vector3::right, Vector3::right, 0},
        {Vector3::right, Vector3::left, 180},    {{1, 1, 0}, {3, 0, 0}, 45},
        {Vector3::zero, Vector3::up, 0},         {{1e-9f, 0, 0}, Vector3::up, 0},  // no length: 0
        {{1, 0, 0}, {1, 0.001f, 0}, 0.0572958f},                                   // small angles stay exact
    };
    for (const Case& c : cases) EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-4f) << c.from << c.to;

    // Turning forward toward right is positive about up, toward left negative.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-4f);
    // Turning the axis round flips the sign but not the size of the angle.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f, 1e-4f);
    // An axis in the plane gives a zero dot, which counts as positive.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::forward), 90.0f, 1e-4f);
}

TEST(Vector3, InterpolationAndSteps) {
    const Vector3 a{0, 0, 0}, b{10, 20, 30};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, 10, 15));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, 40, 60));
    // The target is 5 away, so a step of 2.5 covers half of each component.
    EXPECT_TRUE(Near(Vector3::MoveTowards(a, {3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_EQ(Vector3::MoveTowards(a, {3, 4, 0}, 5.0f), Vector3(3, 4, 0));  // lands exactly
    EXPECT_EQ(Vector3::MoveTowards(b, b, 1.0f), b);
    // The length is 50, so each component is scaled by 20 / 50 = 0.4.
    EXPECT_EQ(Vector3::ClampMagnitude({30, 40, 0}, 20), Vector3(12, 16, 0));
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 20), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
}

TEST(Vector3, ProjectionsAndComponentWiseHelpers) {
    // The length of the axis must cancel out: the dot product 8 over the squared length 4 gives 2,
    // and 2 * (0, 2, 0) is (0, 4, 0).
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
    // A zero axis would mean dividing by a squared length of zero.
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up), Vector3(3, 0, 5));
    // Only the part along the normal changes sign.
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), Vector3(4, 5, 6));
    EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    EXPECT_EQ(Vector3(3, 4, 12).Magnitude(), 13.0f);
    EXPECT_EQ(Vector3(3, 4, 12).SqrMagnitude(), 169.0f);
}

TEST(Vector3, SmoothDampSettlesWithoutOvershoot) {
    Vector3 pos{0, 0, 0}, vel;
    const Vector3 target{10, -5, 2};
    const Vector3 dir = target.Normalized();
    float lastAlong = 0;
    // 300 frames at 1/60 s make 5 seconds, more than sixteen times the smoothing time, so the
    // motion has long settled.
    for (int frame = 0; frame < 300; ++frame) {
        pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, 1.0f / 60.0f);
        // The start is the origin, so the dot product with the unit direction is the distance
        // covered along the line. It may neither fall nor pass the length of the target, apart
        // from rounding.
        const float along = Vector3::Dot(pos, dir);
        ASSERT_GE(along, lastAlong - 1e-6f);  // monotonic approach
        ASSERT_LE(along, target.Magnitude() + 1e-4f);
        lastAlong = along;
    }
    EXPECT_TRUE(Near(pos, target, 1e-3f));

    // A speed limit caps the distance covered per second.
    Vector3 v2;
    // At most 5 units per second over 0.1 s makes 0.5 units.
    const Vector3 step = Vector3::SmoothDamp(Vector3::zero, {100, 0, 0}, v2, 0.1f, 0.1f, 5.0f);
    EXPECT_LE(step.x, 0.5f + 1e-4f);

    // Paused frames and a zero smoothing time stay finite.
    Vector3 v3{1, 1, 1};
    // A frame of zero length must leave both position and velocity alone. Working out the velocity
    // as distance over time would give NaN here, and the caller would carry it into later frames.
    EXPECT_EQ(Vector3::SmoothDamp({1, 2, 3}, target, v3, 0.3f, 0.0f), Vector3(1, 2, 3));
    EXPECT_EQ(v3, Vector3(1, 1, 1));
    const Vector3 r = Vector3::SmoothDamp({1, 2, 3}, target, v3, 0.0f, 0.02f);
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(v3.x));
}

TEST(Vector3, ConversionsAndText) {
    EXPECT_EQ(ToVector3(Vector2{1, 2}), Vector3(1, 2, 0));
    EXPECT_EQ(ToVector3(Vector2{1, 2}, 5), Vector3(1, 2, 5));
    EXPECT_EQ(ToVector2(Vector3{1, 2, 3}), Vector2(1, 2));
    const glm::vec3 g = Vector3{1, 2, 3}.ToGlm();
    EXPECT_EQ(Vector3(g), Vector3(1, 2, 3));
    std::ostringstream os;
    // Components are written in their shortest form, so 0.1f reads 0.1 and whole numbers have no
    // decimal point.
    os << Vector3{1, 2.5f, -3} << Vector2{0.1f, 0} << Vector4{1, 2, 3, 4};
    EXPECT_EQ(os.str(), "(1, 2.5, -3)(0.1, 0)(1, 2, 3, 4)");
}

TEST(Vector2, MatchesTheThreeDimensionalRules) {
    EXPECT_EQ(Vector2::ClampMagnitude({30, 40}, 20), Vector2(12, 16));
    // The cutoff of 1e-5 holds in two dimensions as well, and 3e-6 lies below it.
    EXPECT_EQ(Vector2(3e-6f, 0).Normalized(), Vector2::zero);
    EXPECT_TRUE(Near(Vector2(0, 5).Normalized(), Vector2::up));
    EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero, Vector2::up), 0.0f);
    // Without an axis the sign comes from the plane itself: from right towards up is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
    EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::up), Vector2(1, 1));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 0.5f), Vector2(1, 2));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 10), Vector2(3, 4));
    Vector2 vel;
    Vector2 p;
    // 200 steps of 0.02 s make 4 seconds, twenty times the smoothing time.
    for (int i = 0; i < 200; ++i) p = Vector2::SmoothDamp(p, {1, 1}, vel, 0.2f, 0.02f);
    EXPECT_TRUE(Near(p, {1, 1}, 1e-3f));
    Vector2 v{1, 2};
    v[1] = 7;
    EXPECT_EQ(v, Vector2(1, 7));
}

TEST(Vector4, BasicsAndNormalisation) {
    const Vector4 v{1, 2, 3, 4};
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 4), v);
    EXPECT_EQ(v.XYZ(), Vector3(1, 2, 3));
    EXPECT_EQ(v[3], 4.0f);
    EXPECT_EQ(Vector4::Dot(v, v), 30.0f);
    // The length takes in all four components; a length of x, y and z alone would be zero here.
    EXPECT_EQ(Vector4(0, 0, 0, 2).Normalized(), Vector4(0, 0, 0, 1));
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).Normalized(), Vector4::zero);
    EXPECT_EQ(Vector4::Lerp(Vector4::zero, v, 0.5f), Vector4(0.5f, 1, 1.5f, 2));
    EXPECT_EQ(Vector4::Scale(v, v), Vector4(1, 4, 9, 16));
    EXPECT_EQ(Vector4::MoveTowards(Vector4::zero, {0, 0, 0, 10}, 3), Vector4(0, 0, 0, 3));
    EXPECT_EQ(Vector4(v.ToGlm()), v);
}

}  // namespace
}  // namespace engine
