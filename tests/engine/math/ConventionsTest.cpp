// The frame and rotation conventions every other module relies on, as tables of known values:
// left-handed, y up, z forward; Euler angles in degrees applied z, then x, then y.

#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rng.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

struct EulerCase {
    Vector3 euler;
    Vector3 forward, up, right;
};

TEST(Conventions, EulerRotatesTheBasisVectors) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},    // yaw right
        {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // yaw left
        {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},  // turn around
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},    // positive pitch looks down
        {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},   // negative pitch looks up
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},    // roll turns right into up
        {{30, 45, 0},
         {0.6123724f, -0.5f, 0.6123724f},
         {0.3535534f, 0.8660254f, 0.3535534f},
         {0.7071068f, 0, -0.7071068f}},
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // roll first, then yaw
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // pitch first, then yaw
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.euler);
        const Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_TRUE(Near(q * Vector3::forward, c.forward));
        EXPECT_TRUE(Near(q * Vector3::up, c.up));
        EXPECT_TRUE(Near(q * Vector3::right, c.right));
    }
}

TEST(Conventions, EulerIsYawTimesPitchTimesRoll) {
    const Vector3 e{25, -70, 130};
    const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                                Quaternion::AngleAxis(e.x, Vector3::right) *
                                Quaternion::AngleAxis(e.z, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed, 1e-3f));
    // Known raw components for a quarter yaw and a quarter pitch.
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(yaw.y, 0.7071068f, 1e-6f);
    EXPECT_NEAR(yaw.w, 0.7071068f, 1e-6f);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    EXPECT_NEAR(pitch.x, 0.7071068f, 1e-6f);
    EXPECT_NEAR(pitch.w, 0.7071068f, 1e-6f);
}

struct ReadBackCase {
    Vector3 euler;
    Vector3 expected;
};

TEST(Conventions, EulerAnglesReadBackInZeroTo360) {
    const ReadBackCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{10, 20, 30}, {10, 20, 30}},  {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},    {{0, 450, 0}, {0, 90, 0}},     {{0, 0, -45}, {0, 0, 315}},
        {{120, 0, 0}, {60, 180, 180}},  // past vertical: the same rotation read the short way
        {{89, 10, 5}, {89, 10, 5}},    {{90, 30, 0}, {90, 30, 0}},     // straight down: roll folds into yaw
        {{90, 30, 20}, {90, 10, 0}},   {{-90, 30, 20}, {270, 50, 0}},  // straight up
    };
    for (const ReadBackCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.euler);
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler).EulerAngles(), c.expected, 2e-3f));
    }
}

TEST(Conventions, EulerReadBackRoundTripsAnyRotation) {
    Rng rng(7);
    for (int i = 0; i < 2000; ++i) {
        const Quaternion q = rng.RotationUniform();
        const Vector3 e = q.EulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_GE(e[axis], 0.0f);
            ASSERT_LT(e[axis], 360.0f);
        }
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.05f)) << "read back " << e;
    }
    // Near the poles yaw and roll trade places, but the rotation read back is the same.
    for (const float pitch : {89.9f, 89.999f, 89.9999f, 90.001f, -89.999f, -89.9999f}) {
        const Quaternion q = Quaternion::Euler(pitch, 30, 20);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 1e-3f)) << pitch;
    }
    // A non-unit quaternion reads back as the rotation it stands for.
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(Near(Quaternion(q.x * 3, q.y * 3, q.z * 3, q.w * 3).EulerAngles(), {10, 20, 30}, 1e-3f));
    // A value just below zero never reads back as 360.
    EXPECT_LT(Quaternion::Euler(-1e-6f, -1e-6f, -1e-6f).EulerAngles().x, 360.0f);
}

struct LookCase {
    Vector3 forward;
    Vector3 up;
    Vector3 expectedEuler;
};

TEST(Conventions, LookRotationFacesTheDirection) {
    const LookCase cases[] = {
        {{0, 0, 1}, Vector3::up, {0, 0, 0}},
        {{0, 0, 5}, Vector3::up, {0, 0, 0}},  // length does not matter
        {{1, 0, 0}, Vector3::up, {0, 90, 0}},
        {{0, 0, -1}, Vector3::up, {0, 180, 0}},
        {{1, 0, 1}, Vector3::up, {0, 45, 0}},
        {{0, -1, 1}, Vector3::up, {45, 0, 0}},  // looking down is a positive pitch
        {{0, -1, 0}, Vector3::up, {90, 0, 0}},  // forward parallel to up: shortest turn
        {{0, 1, 0}, Vector3::up, {270, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 0, 270}},  // up along right rolls to the right
        {{0, 0, 0}, Vector3::up, {0, 0, 0}},  // no direction: identity
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "forward " << c.forward << " up " << c.up);
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(c.expectedEuler)));
        if (c.forward != Vector3::zero) {
            EXPECT_TRUE(Near(q * Vector3::forward, c.forward.Normalized()));
        }
    }
}

struct SlerpCase {
    Quaternion a, b;
    float t;
    bool clamped;
    Quaternion expected;
};

TEST(Conventions, SlerpFollowsTheShorterArc) {
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    const Quaternion twiceIdentity{0, 0, 0, 2};
    const Quaternion yaw90x3{yaw90.x * 3, yaw90.y * 3, yaw90.z * 3, yaw90.w * 3};
    const SlerpCase cases[] = {
        {Quaternion::identity, yaw90, 0.5f, true, Quaternion::Euler(0, 45, 0)},
        {Quaternion::identity, yaw90, 0.0f, true, Quaternion::identity},
        {Quaternion::identity, yaw90, 1.0f, true, yaw90},
        {Quaternion::identity, yaw90, 2.0f, true, yaw90},                          // t clamped
        {Quaternion::identity, yaw90, 2.0f, false, Quaternion::Euler(0, 180, 0)},  // extrapolates
        {Quaternion::identity, yaw90, -1.0f, false, Quaternion::Euler(0, -90, 0)},
        {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f, true, Quaternion::identity},
        {twiceIdentity, yaw90x3, 0.5f, true, Quaternion::Euler(0, 45, 0)},  // non-unit input
        {Quaternion::Euler(30, 0, 0), Quaternion::Euler(90, 0, 0), 0.25f, true, Quaternion::Euler(45, 0, 0)},
        {Quaternion::identity, Quaternion::Euler(0, 0.001f, 0), 0.5f, true, Quaternion::Euler(0, 0.0005f, 0)},
    };
    for (const SlerpCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " -> " << c.b << " t=" << c.t);
        const Quaternion q =
            c.clamped ? Quaternion::Slerp(c.a, c.b, c.t) : Quaternion::SlerpUnclamped(c.a, c.b, c.t);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(SameRotation(q, c.expected, 1e-3f));
    }
    // q and -q are one rotation: halfway between them is that rotation again.
    const Quaternion n{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(yaw90, n, 0.5f), yaw90));
}

}  // namespace
}  // namespace engine
