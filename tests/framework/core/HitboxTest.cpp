// Hitboxes: damage scaled on its way to the entity, the push of a dead body part, and the ground impact
// sound of a ragdoll part, once per life.

#include <gtest/gtest.h>

#include <vector>

#include "../../engine/core/EngineFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "framework/core/GenericVitals.h"
#include "framework/core/Hitbox.h"

namespace Vardex {
namespace {

using engine::GameObject;
using engine::Vector3;

// Receives deltas through an event delegate that holds a pointer to this object. The log is local
// to a test while the event belongs to the fixture's scene, so the test removes the listener
// before the log goes out of scope.
struct DamageLog {
    std::vector<float> deltas;
    void OnDamage(const float& delta) { deltas.push_back(delta); }
};

// MakeCreature fills entity and body, and the tests read them afterwards. body stays null when the
// creature is made without one, so tests that pass false must not touch it.
class HitboxTest : public engine::testing::EngineTest {
protected:
    // A creature without resistance or regeneration, with one body part.
    Hitbox* MakeCreature(bool withBody, float multiplier) {
        GameObject* root = GameObject::Create("Zombie");
        entity = root->AddComponent<LivingEntity>();
        auto* vitals = root->AddComponent<GenericVitals>();
        // With no resistance and no regeneration the health figures are exact: a hit of 10 with
        // multiplier 2 takes 20, with nothing reduced or healed back over the steps.
        vitals->m_DamageResistance = {0, 0, 0, 0, 0};
        vitals->m_HealthRegeneration.m_Enabled = false;
        GameObject* part = GameObject::Create("Head", &root->GetTransform());
        // Shot uses this same point as its hit point, so the impulse acts at the part's own
        // position and shows up as plain velocity along x.
        part->GetTransform().SetPosition({0, 10, 0});
        part->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3::one);
        if (withBody) {
            body = part->AddComponent<engine::Rigidbody>();
            // Gravity would give the part a downward velocity during the step below, and the
            // comparison with a zero velocity for a living creature would fail.
            body->SetUseGravity(false);
        }
        auto* hitbox = part->AddComponent<Hitbox>();
        hitbox->m_DamageMultiplier = multiplier;
        engine::Engine::Step(0.02f);
        return hitbox;
    }
    // Takes the damage as a positive number and negates it, because a loss of health is a negative
    // delta. The hit points along +x with an impulse of 4.
    static HealthEventData Shot(float delta) { return HealthEventData(-delta, {0, 10, 0}, {1, 0, 0}, 4.0f); }

    LivingEntity* entity = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(HitboxTest, PassesScaledDamageToItsEntityAndTellsItsEventsTheHitAsReceived) {
    Hitbox* head = MakeCreature(true, 2.0f);
    DamageLog log;
    head->m_OnDamageEventSimple.AddListener({&log, &DamageLog::OnDamage});
    EXPECT_EQ(head->GetEntity(), entity);
    EXPECT_EQ(head->Collider(), head->GetComponent<engine::Collider>());

    head->TakeDamage(Shot(10));
    // 100 - 10 x 2 = 80. The listener below still gets -10, the value before the multiplier.
    EXPECT_FLOAT_EQ(entity->Health.Get(), 80.0f);
    ASSERT_EQ(log.deltas.size(), 1u);
    EXPECT_FLOAT_EQ(log.deltas[0], -10.0f);
    EXPECT_EQ(body->Velocity(), Vector3::zero) << "a living creature's part is not pushed";

    head->SetEnabled(false);
    // Neither the entity nor the hitbox's own event hears this hit: health stays at 80 and the log
    // at one entry.
    head->TakeDamage(Shot(10));
    EXPECT_FLOAT_EQ(entity->Health.Get(), 80.0f) << "a disabled hitbox ignores hits";
    EXPECT_EQ(log.deltas.size(), 1u);
    head->m_OnDamageEventSimple.RemoveListener({&log, &DamageLog::OnDamage});
}

TEST_F(HitboxTest, WeaponsFindTheReceiverOnTheColliderAndHoldItSafely) {
    Hitbox* head = MakeCreature(false, 1.0f);
    // Looks the receiver up by its interface from the collider, as code that knows only what it
    // hit would do.
    engine::Ref<IDamageable> target = head->Collider()->GetComponent<IDamageable>();
    ASSERT_EQ(target.Get(), static_cast<IDamageable*>(head));
    target->TakeDamage(Shot(30));
    EXPECT_FLOAT_EQ(entity->Health.Get(), 70.0f);
    EXPECT_EQ(target->GetEntity(), entity);
    engine::DestroyImmediate(head);
    EXPECT_EQ(target.Get(), nullptr) << "a destroyed receiver reads as nothing";
}

TEST_F(HitboxTest, TheKillingHitPushesTheBodyPartAtTheHitPoint) {
    Hitbox* head = MakeCreature(true, 2.0f);
    // The scaled hit of 20 exceeds the 15 left, so health must stop at 0 and not go to -5.
    entity->Health.Set(15);
    head->TakeDamage(Shot(10));
    EXPECT_EQ(entity->Health.Get(), 0.0f);
    // The velocity is read after a physics step, which carries out the push.
    engine::Engine::Step(0.02f);
    EXPECT_NEAR(body->Velocity().x, 4.0f / body->Mass(), 0.05f) << "direction x impulse";

    head->TakeDamage(Shot(10));
    engine::Engine::Step(0.02f);
    // The second impulse adds to the first, 4 + 4 = 8 over the mass, and the tolerance doubles
    // with it.
    EXPECT_NEAR(body->Velocity().x, 8.0f / body->Mass(), 0.1f) << "the dead take hits as pushes only";
    EXPECT_EQ(entity->Health.Get(), 0.0f);
}

TEST_F(HitboxTest, AHitboxWithoutABodyStillDamagesAndNeverPushes) {
    Hitbox* head = MakeCreature(false, 1.0f);
    entity->Health.Set(5);
    head->TakeDamage(Shot(10));
    EXPECT_EQ(entity->Health.Get(), 0.0f);
    head->TakeDamage(Shot(10));  // dead: would push the missing body
    engine::Collision hard;
    // The squared speed is 25, well above the limit of 5, so the contact itself is hard enough and
    // only the absent body can keep it from having an effect.
    hard.relativeVelocity = {0, -5, 0};
    head->OnCollisionEnter(hard);  // would play the impact of the missing body
    EXPECT_FALSE(head->HitboxImpact());
}

TEST_F(HitboxTest, AHardGroundContactPlaysTheImpactOncePerLife) {
    Hitbox* head = MakeCreature(true, 1.0f);
    const auto clip = engine::AudioClip::Create("bump", 1, 48000, std::vector<float>(480, 0.1f));
    head->m_GroundImpactSound.m_Clips.Add(clip);
    // Counts the plays of this clip alone by comparing clips, so other sounds in the history do
    // not disturb the numbers.
    auto plays = [&] {
        int n = 0;
        for (const auto& r : engine::AudioSystem::Get().PlayHistory()) n += r.clip == clip;
        return n;
    };
    engine::Collision soft, hard;
    soft.relativeVelocity = {0, -2, 0};  // 4: not above 5
    // The squared speed is 9, above the limit of 5.
    hard.relativeVelocity = {0, -3, 0};
    head->OnCollisionEnter(soft);
    EXPECT_EQ(plays(), 0);
    head->OnCollisionEnter(hard);
    head->OnCollisionEnter(hard);
    EXPECT_EQ(plays(), 1);
    // The respawn starts a new life and arms the sound again, so the next hard contact brings the
    // count to 2.
    entity->Respawn.Send();
    head->OnCollisionEnter(hard);
    EXPECT_EQ(plays(), 2);

    // Armed again first, so that the silence that follows is due to the kinematic body and not to
    // the once-per-life rule.
    entity->Respawn.Send();
    body->SetIsKinematic(true);
    head->OnCollisionEnter(hard);
    EXPECT_EQ(plays(), 2) << "a kinematic part does not fall";
}

}  // namespace
}  // namespace Vardex
