// The damped spring: its step response against the closed form, spread forces, scale, smoothing, and
// values that must never get stuck; camera shakes that decay and end.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "../../engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/player/CameraShake.h"
#include "framework/player/Spring.h"

namespace Vardex {
namespace {

using engine::Vector3;

// One axis of the spring with rest 0 and scale 1 is the linear map
//   v' = (v - k x)(1 - d),  x' = x + v'
// so x_n = c1 λ1^n + c2 λ2^n with λ the eigenvalues of [[1 - k(1-d), 1-d], [-k(1-d), 1-d]].
double ClosedForm(double k, double d, double x0, double v0, int n) {
    using C = std::complex<double>;
    const double a = 1 - k * (1 - d), b = 1 - d, c = -k * (1 - d), e = 1 - d;
    const C trace = a + e, det = a * e - b * c;
    const C root = std::sqrt(trace * trace - 4.0 * det);
    const C l1 = (trace + root) / 2.0, l2 = (trace - root) / 2.0;
    const double x1 = a * x0 + b * v0;
    const C c2 = (C(x1) - l1 * x0) / (l2 - l1), c1 = C(x0) - c2;
    return (c1 * std::pow(l1, n) + c2 * std::pow(l2, n)).real();
}

TEST(SpringTest, StepResponseFollowsTheClosedForm) {
    const struct {
        float stiffness, damping;
    } pairs[] = {{0.1f, 0.25f}, {0.02f, 0.3f}, {0.5f, 0.05f}, {0.3f, 0.7f}};
    for (const auto& p : pairs) {
        Spring spring(Spring::Type::DontUpdate, nullptr);
        spring.Adjust(Vector3::one * p.stiffness, Vector3::one * p.damping);
        spring.AddForce(Vector3{1, -2, 0.5f});  // the value moves at once: x0 = v0 = force
        for (int n = 1; n <= 60; ++n) {
            spring.PhysicsStep();
            const Vector3 x = spring.RawPosition();
            EXPECT_NEAR(x.x, ClosedForm(p.stiffness, p.damping, 1, 1, n), 1e-4)
                << p.stiffness << " step " << n;
            EXPECT_NEAR(x.y, ClosedForm(p.stiffness, p.damping, -2, -2, n), 2e-4)
                << p.stiffness << " step " << n;
        }
    }
}

TEST(SpringTest, DistributedForceArrivesOverTheNextSteps) {
    // No pull and no damping: the velocity is the sum of what has arrived.
    Spring spring(Spring::Type::DontUpdate, nullptr);
    spring.Adjust(Vector3::zero, Vector3::zero);
    spring.AddDistributedForce(Vector3{10, 0, 0}, 4);
    EXPECT_FLOAT_EQ(spring.Velocity().x, 2.5f);
    for (float expected : {5.0f, 7.5f, 10.0f, 10.0f}) {
        spring.PhysicsStep();
        EXPECT_FLOAT_EQ(spring.Velocity().x, expected);
    }
}

TEST(SpringTest, DistributionIsLimitedTo100AndBelow2IsAtOnce) {
    const struct {
        int distribution;
        float first;
        int steps;
    } cases[] = {{150, 0.01f, 99}, {100, 0.01f, 99}, {1, 1.0f, 0}, {0, 1.0f, 0}, {-5, 1.0f, 0}};
    for (const auto& c : cases) {
        Spring spring(Spring::Type::DontUpdate, nullptr);
        spring.Adjust(Vector3::zero, Vector3::zero);
        spring.AddForce(Vector3{1, 0, 0}, c.distribution);
        EXPECT_FLOAT_EQ(spring.Velocity().x, c.first) << c.distribution;
        for (int i = 0; i < 120; ++i) spring.PhysicsStep();
        EXPECT_NEAR(spring.Velocity().x, 1.0f, 1e-5f) << c.distribution;
    }
}

TEST(SpringTest, AQueueSlotThatCancelsDoesNotStrandTheLaterOnes) {
    Spring spring(Spring::Type::DontUpdate, nullptr);
    spring.Adjust(Vector3::zero, Vector3::zero);
    spring.AddDistributedForce(Vector3{4, 0, 0}, 4);   // 1 now, 1 in each of the next three steps
    spring.AddDistributedForce(Vector3{-2, 0, 0}, 2);  // -1 now, -1 next step: slot 0 cancels to zero
    EXPECT_FLOAT_EQ(spring.Velocity().x, 0.0f);
    spring.PhysicsStep();
    EXPECT_FLOAT_EQ(spring.Velocity().x, 0.0f);
    spring.PhysicsStep();
    spring.PhysicsStep();
    EXPECT_FLOAT_EQ(spring.Velocity().x, 2.0f) << "the two parts behind the empty slot arrived";
}

TEST(SpringTest, ScaleHalvesThePositionAtEveryUpdate) {
    Spring spring(Spring::Type::DontUpdate, nullptr);
    spring.Adjust(Vector3::zero, Vector3::zero);
    spring.SetScale(0.5f);
    spring.AddForce(Vector3{4, 0, 0});
    EXPECT_FLOAT_EQ(spring.RawPosition().x, 2.0f);  // (0 + 4) × 0.5
    spring.PhysicsStep();
    EXPECT_FLOAT_EQ(spring.RawPosition().x, 3.0f);  // (2 + 4) × 0.5
}

TEST(SpringTest, ANumberThatIsNotFiniteNeverSticks) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf}) {
        Spring spring(Spring::Type::DontUpdate, nullptr);
        spring.Adjust(Spring::Data::Default());
        spring.AddForce(Vector3{bad, 1, 0});
        EXPECT_EQ(spring.RawPosition().x, 0.0f);
        EXPECT_EQ(spring.Velocity().x, 0.0f) << "the velocity is cleaned as well";
        spring.PhysicsStep();
        spring.AddForce(Vector3{1, 0, 0});
        EXPECT_FLOAT_EQ(spring.Velocity().x, 1.0f) << "the spring still works";
        EXPECT_TRUE(std::isfinite(spring.RawPosition().y));
    }
}

class SpringOutputTest : public engine::testing::EngineTest {};

TEST_F(SpringOutputTest, FrameStepWritesTheSmoothedValueByItsType) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    engine::Transform& t = go->GetTransform();
    t.SetLocalPosition(Vector3{1, 1, 1});
    Spring add(Spring::Type::AddToLocalPosition, &t);
    add.AddForce(Vector3{0, 2, 0});
    add.FrameStep();
    EXPECT_EQ(t.LocalPosition(), (Vector3{1, 3, 1}));

    Spring override(Spring::Type::OverrideLocalPosition, &t);
    override.SetLerpSpeed(10.0f);
    override.AddForce(Vector3{4, 0, 0});
    engine::Engine::Step(0.05f);  // frame time 0.05: half the way
    override.FrameStep();
    EXPECT_NEAR(t.LocalPosition().x, 2.0f, 1e-5f);
    override.Reset();
    EXPECT_NEAR(override.Position().x, 2.0f, 1e-5f) << "a reset keeps the smoothed value";
    EXPECT_EQ(override.RawPosition(), Vector3::zero);
}

class CameraShakeTest : public engine::testing::EngineTest {};

TEST_F(CameraShakeTest, AShakeDecaysOverItsDurationAndEnds) {
    CameraShakeSettings settings;
    settings.RotationAmplitude = Vector3{2, 2, 2};
    settings.Duration = 1.0f;
    settings.Speed = 20.0f;
    Spring pos, rot;
    pos.Adjust(Vector3::zero, Vector3::zero);
    rot.Adjust(Vector3::zero, Vector3::zero);
    const CameraShake shake(settings, 1.0f);
    std::vector<float> pushes;
    float previous = 0.0f;
    while (!shake.IsDone()) {
        shake.Update(pos, rot);
        pushes.push_back(std::fabs(rot.Velocity().x - previous));  // no pull or damping: Δv is the push
        previous = rot.Velocity().x;
        engine::Engine::Step(0.02f);
        ASSERT_LT(pushes.size(), 100u);
    }
    ASSERT_GE(pushes.size(), 45u);
    // The decay curve goes from 1 to 0: the strongest pushes come early, the last ones are tiny.
    float early = 0, late = 0;
    for (size_t i = 0; i < 10; ++i) early = std::max(early, pushes[i]);
    for (size_t i = pushes.size() - 5; i < pushes.size(); ++i) late = std::max(late, pushes[i]);
    EXPECT_GT(early, 1.0f);
    EXPECT_LT(late, 0.05f);
}

TEST_F(CameraShakeTest, AShakeOfNoDurationIsOverAtOnce) {
    CameraShakeSettings settings;
    settings.PositionAmplitude = Vector3{1, 1, 1};
    settings.Duration = 0.0f;
    Spring pos, rot;
    const CameraShake shake(settings, 1.0f);
    EXPECT_TRUE(shake.IsDone());
    shake.Update(pos, rot);
    EXPECT_EQ(pos.Velocity(), Vector3::zero);
}

}  // namespace
}  // namespace Vardex
