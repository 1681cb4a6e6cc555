/*
 * Checks the quaternion type by what its rotations do to vectors and by comparing them with Euler
 * angles for the same turn. SameRotation is used where two quaternions should mean one rotation,
 * and exact equality where a function must hand back a given value, such as the target or
 * identity. Raw components are kept as given, so functions that need unit length have to deal with
 * other lengths themselves. Zero input has a defined result in each function tested with it.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

TEST(Quaternion, DefaultIsIdentityAndRawValuesAreKept) {
    EXPECT_EQ(Quaternion{}, Quaternion::identity);
    // Neither construction nor products normalise.
    const Quaternion big{0, 0, 0, 2};
    EXPECT_EQ(big.w, 2.0f);
    EXPECT_EQ((big * big).w, 4.0f);
    EXPECT_NE(Quaternion(0, 0, 0, 1), Quaternion(0, 0, 1e-7f, 1));  // equality is exact
}

TEST(Quaternion, AngleAxisNormalisesTheAxis) {
    // The axis has length 5. Used as it is, it would make the vector part five times too large for
    // the angle.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0), 1e-4f));
    EXPECT_TRUE(
        SameRotation(Quaternion::AngleAxis(-30, Vector3::right), Quaternion::Euler(-30, 0, 0), 1e-4f));
    // A zero axis names no direction to turn about, so the 45 degrees are dropped.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
    // North is forward turned about up.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right));
}

TEST(Quaternion, CompositionAppliesRightOperandFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // Pitch down first, then yaw: forward ends up pointing down.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, Vector3::down));
    // Yaw first, then pitch about world x: forward goes to right and stays there.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward, Vector3::right));
}

TEST(Quaternion, InverseUndoesTheRotationEvenWhenNotUnit) {
    const Quaternion q = Quaternion::Euler(20, 40, 60);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity, 1e-3f));
    // Doubling the components makes the squared length 4. Negating x, y and z alone would then
    // give a product with w = 4, so Inverse must also divide by the squared length to reach 1.
    const Quaternion scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    const Quaternion product = scaled * Quaternion::Inverse(scaled);
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}, 1e-5f));
    EXPECT_EQ(Quaternion::Inverse({0, 0, 0, 0}), Quaternion(0, 0, 0, 0));  // no NaN from zero
}

// One pair of directions. They may have any nonzero length, since the test normalises both before
// comparing.
struct FromToCase {
    Vector3 from, to;
};

TEST(Quaternion, FromToRotationMapsFromOntoTo) {
    const FromToCase cases[] = {
        {Vector3::forward, Vector3::right}, {Vector3::up, {1, 1, 0}},   {{1, 2, 3}, {-3, 0.5f, 2}},
        {Vector3::forward, Vector3::back},                               // opposite: any half turn that works
        {Vector3::right, Vector3::left},    {{1, 0, 0}, {1, 1e-4f, 0}},  // nearly parallel keeps its small
                                                                         // turn
    };
    for (const FromToCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // The inputs differ in length, and none of that may leak into the rotation, so unit length
        // is checked on its own.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-5f));
    }
    // A zero vector has no direction to turn from.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(Quaternion, AngleBetweenRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-4f);
    // The short way from 10 to 350 degrees is 20, not 340.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);
    // The cosine of half this angle is about 1 - 4e-9, which a float rounds to 1. An arccosine of
    // the dot product would therefore read 0 and miss the tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
    const Quaternion q = Quaternion::Euler(1, 2, 3);
    EXPECT_EQ(Quaternion::Angle(q, {-q.x, -q.y, -q.z, -q.w}), 0.0f);  // q and -q are one rotation
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheLimit) {
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::identity, to, 30), Quaternion::Euler(0, 30, 0)));
    // The limit exceeds the 90 degrees left, so the result must be the target itself, bit for bit,
    // not a value computed close to it.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, to, 200), to);
    // No angle is left here, so a step taken as limit / angle would divide by zero.
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

TEST(Quaternion, LerpIsNormalisedAndClamped) {
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    // The plain average of these two unit quaternions has length cos(22.5 degrees), about 0.92, so
    // the result has to be scaled back to 1.
    const Quaternion half = Quaternion::Lerp(Quaternion::identity, to, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(half, half), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(half, Quaternion::Euler(0, 45, 0)));  // exact at the midpoint by symmetry
    // A factor of 3 is clamped to 1 and gives the end rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, to, 3.0f), to));
}

TEST(Quaternion, NormalizedAndAngleAxisReadBack) {
    // Zero length leaves nothing to scale, so identity takes its place.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::identity);
    EXPECT_EQ(Quaternion(0, 0, 0, 5e-6f).Normalized(), Quaternion::identity);
    Quaternion q{0, 0, 0, 4};
    q.Normalize();
    EXPECT_EQ(q, Quaternion::identity);

    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(90, {0, 2, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 90.0f, 1e-4f);
    EXPECT_TRUE(Near(axis, Vector3::up));
    // No turn has no axis of its own. Both outputs still have to be overwritten, with right as the
    // axis, because they hold the values of the call before.
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right);
}

TEST(Quaternion, GlmRoundTripKeepsComponentOrder) {
    // GLM's component constructor takes w first, while this type takes it last. Four different
    // values make a mix-up visible. They are not of unit length either, so the round trip must not
    // normalise.
    const Quaternion q{0.1f, 0.2f, 0.3f, 0.9f};
    const glm::quat g = q.ToGlm();
    EXPECT_EQ(g.x, 0.1f);
    EXPECT_EQ(g.w, 0.9f);
    EXPECT_EQ(Quaternion(g), q);
    // GLM rotates vectors the same way.
    const Quaternion r = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(Near(Vector3(r.ToGlm() * glm::vec3(1, 2, 3)), r * Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace engine
