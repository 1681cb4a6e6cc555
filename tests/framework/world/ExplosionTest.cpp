// Blasts: the quadratic fall-off of damage, the shake announcement, a radius that reaches no one, and the
// one push each body in range gets, shared out over a ragdoll's hitboxes.

#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "engine/physics/BoxCollider.h"
#include "framework/core/Hitbox.h"
#include "framework/core/ShakeManager.h"
#include "framework/world/Explosion.h"

namespace Vardex {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing::HitLog;

// Keeps a copy of each announced shake. It is registered by address, so it has to be removed from
// the event before it goes out of scope.
struct ShakeLog {
    std::vector<ShakeEventData> shakes;
    void OnShake(const ShakeEventData& data) { shakes.push_back(data); }
};

class ExplosionTest : public testing::WorldTest {
protected:
    // Every blast gets an object of its own, left at the origin, so a target's position is also
    // its offset from the centre. Nothing goes off until Explode is called.
    Explosion* MakeExplosion(float damage, float radius, float force = 10.0f) {
        auto* explosion = GameObject::Create("Blast")->AddComponent<Explosion>();
        explosion->m_Damage = damage;
        explosion->m_Radius = radius;
        explosion->m_Force = force;
        return explosion;
    }
};

// The share of damage at distance d is 1 - (d / radius)^2. At 5 of 10 that is 1 - 0.25 = 0.75, so
// 100 damage arrives as a delta of -75; at 10 it is 0, and at 12 the entity is not hit at all.
TEST_F(ExplosionTest, DamageFallsOffWithTheSquareOfTheDistanceAndTheBlastIsAnnounced) {
    struct Case {
        Vector3 position;
        float delta;  // NaN: out of reach, not tried
    };
    const Case cases[] = {{{0, 0, 0}, -100.0f},
                          {{5, 0, 0}, -75.0f},
                          {{0, 0, 10}, 0.0f},  // at the edge: tried with nothing
                          {{0, 0, -12}, NAN}};
    HitLog logs[4];
    for (int i = 0; i < 4; ++i) MakeEntity(cases[i].position, logs[i]);
    Explosion* explosion = MakeExplosion(100, 10, 7);
    ShakeLog shakes;
    ShakeManager::ShakeEvent.AddListener({&shakes, &ShakeLog::OnShake});
    engine::Engine::Step(0.02f);

    explosion->Explode(nullptr);
    // The event is static and outlives this test. Removing the listener before the first ASSERT
    // matters, because a failed ASSERT returns early and would leave the event pointing at a dead
    // local.
    ShakeManager::ShakeEvent.RemoveListener({&shakes, &ShakeLog::OnShake});
    ASSERT_EQ(shakes.shakes.size(), 1u);
    EXPECT_EQ(shakes.shakes[0].Radius, 10.0f);
    EXPECT_EQ(shakes.shakes[0].Scale, 1.0f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // NaN compares unequal even to itself, so the marker has to be tested with isnan.
        if (std::isnan(cases[i].delta)) {
            EXPECT_TRUE(logs[i].hits.empty());
            continue;
        }
        ASSERT_EQ(logs[i].hits.size(), 1u);
        const HealthEventData& hit = logs[i].hits[0];
        EXPECT_NEAR(hit.Delta, cases[i].delta, 1e-4f);
        EXPECT_EQ(hit.DamageType, DamageType::Generic);
        // Unlike the damage, the impulse does not fall off: every entity in reach is told the full
        // force of 7.
        EXPECT_EQ(hit.HitImpulse, 7.0f);
        EXPECT_EQ(hit.HitPoint, Vector3::zero);
        EXPECT_EQ(hit.HitNormal, Vector3::zero);
        EXPECT_NEAR((hit.HitDirection - cases[i].position.Normalized()).SqrMagnitude(), 0.0f, 1e-8f)
            << "away from the centre; none at the centre itself";
    }
}

// Zero would divide by zero, and a negative radius would lose its sign when squared: at distance 1
// of -3 the formula alone gives 1 - 1/9, about 0.89, instead of 0.
TEST_F(ExplosionTest, ARadiusOfZeroOrLessReachesNoOne) {
    for (const float radius : {0.0f, -3.0f}) {
        Explosion* explosion = MakeExplosion(100, radius);
        EXPECT_EQ(explosion->FallOff(0.0f), 0.0f);
        EXPECT_EQ(explosion->FallOff(1.0f), 0.0f);
    }
    HitLog log;
    MakeEntity(Vector3::zero, log);
    engine::Engine::Step(0.02f);
    MakeExplosion(100, 0)->Explode(nullptr);
    ASSERT_EQ(log.hits.size(), 1u) << "a point blast still touches what it is in";
    EXPECT_EQ(log.hits[0].Delta, 0.0f) << "0/0 would be NaN damage";
}

TEST_F(ExplosionTest, ABodyWithSeveralCollidersIsPushedOnceLikeABodyWithOne) {
    GameObject* single = GameObject::Create("Crate");
    single->GetTransform().SetPosition({1, 0, 0});
    single->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{0.2f, 0.2f, 0.2f});
    engine::Rigidbody* singleBody = FloatingBody(*single);
    GameObject* triple = GameObject::Create("Cart");
    triple->GetTransform().SetPosition({-1, 0, 0});
    // Three identical colliders on one body. If each were pushed separately, the speed would be 15
    // rather than 5.
    for (int i = 0; i < 3; ++i)
        triple->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{0.2f, 0.2f, 0.2f});
    engine::Rigidbody* tripleBody = FloatingBody(*triple);
    engine::Engine::Step(0.02f);

    // Zero damage leaves only the push to be observed.
    MakeExplosion(0, 10, 10)->Explode(nullptr);
    engine::Engine::Step(0.02f);
    // Force 10 at distance 1 of an effect radius 2: an impulse of 5 on a body of mass 1.
    EXPECT_NEAR(singleBody->Velocity().Magnitude(), 5.0f, 0.05f);
    EXPECT_NEAR(tripleBody->Velocity().Magnitude(), 5.0f, 0.05f);
    // Body and blast are at the same height, so an upward speed shows that the push starts from a
    // point below the blast's centre.
    EXPECT_GT(singleBody->Velocity().y, 0.0f) << "lifted from below the centre";
}

// Each bone gets an equal part of the force: 100 / 10 hitboxes = 10, halved at distance 1 of the
// effect radius 2, which gives a speed of 5.
TEST_F(ExplosionTest, ARagdollsPushIsSharedOutOverItsHitboxes) {
    GameObject* root = GameObject::Create("Ragdoll");
    root->AddComponent<LivingEntity>();
    std::vector<engine::Rigidbody*> bones;
    for (int i = 0; i < 10; ++i) {
        GameObject* bone = GameObject::Create("Bone", &root->GetTransform());
        // Spaces the bones 36 degrees apart on a unit circle, so all are equally far from the
        // blast and should end up equally fast.
        const float angle = 6.2831853f * static_cast<float>(i) / 10.0f;
        bone->GetTransform().SetPosition({std::cos(angle), 0, std::sin(angle)});
        bone->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{0.1f, 0.1f, 0.1f});
        bones.push_back(FloatingBody(*bone));
        bone->AddComponent<Hitbox>();
    }
    engine::Engine::Step(0.02f);
    // The expected share divides by this count, so the speeds below mean nothing unless all ten
    // hitboxes have registered with the entity.
    ASSERT_EQ(root->GetComponent<LivingEntity>()->Hitboxes.size(), 10u);

    MakeExplosion(0, 10, 100)->Explode(nullptr);
    engine::Engine::Step(0.02f);
    for (engine::Rigidbody* bone : bones)
        EXPECT_NEAR(bone->Velocity().Magnitude(), 100.0f / 10 * 0.5f, 0.05f);
}

}  // namespace
}  // namespace Vardex
