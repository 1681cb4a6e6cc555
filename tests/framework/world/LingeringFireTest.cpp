// Fire: it lands on the ground, burns what stands in it for its time, dies down without ever healing and
// then does no harm; damage is dealt per collider inside.

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/BoxCollider.h"
#include "framework/world/LingeringFire.h"

namespace Vardex {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing::HitLog;

// Builds a fire above a floor and creatures that drift through it. Tests set the times through
// MakeFire, call StartFire themselves and then compare the logged damage over chosen stretches of
// time.
class LingeringFireTest : public testing::WorldTest {
protected:
    LingeringFire* MakeFire(float lingeringTime, float stopDuration) {
        GameObject* ground = GameObject::Create("Ground");
        ground->GetTransform().SetPosition({0, -4, 0});
        // Centred at y = -4 and 2 high, so its top is at y = -3, where a fire started at the
        // origin should land.
        ground->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{20, 2, 20});
        GameObject* flames = GameObject::Create("Fire");
        // Reaches 2 units each way from the fire; once dropped to y = -3 it covers heights from -5
        // to -1 and so holds the walkers at -2.5.
        flames->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{4, 4, 4})->SetIsTrigger(true);
        auto* fire = flames->AddComponent<LingeringFire>();
        fire->m_LingeringTime = lingeringTime;
        fire->m_StopDuration = stopDuration;
        return fire;
    }
    // A creature walking slowly through the fire: a body at rest falls asleep and gets no more contacts.
    LivingEntity* Walker(const Vector3& position, HitLog& log) {
        LivingEntity* entity = MakeEntity(position, log);
        entity->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0.3f});
        return entity;
    }
};

TEST_F(LingeringFireTest, BurnsWhatStandsInItForItsTimeThenDiesDownAndDoesNoHarm) {
    LingeringFire* fire = MakeFire(2.0f, 1.0f);
    fire->StartFire();
    EXPECT_NEAR(fire->GetTransform().Position().y, -3.0f, 1e-4f) << "dropped onto the ground";
    HitLog log;
    Walker({0, -2.5f, -1.2f}, log);
    // The first half second is left out of the measurement, so that the trigger contact is
    // settled; the next second still lies within the 2 s of burning.
    engine::Engine::StepSeconds(0.5f, 0.02f);

    const float before = log.Total();
    engine::Engine::StepSeconds(1.0f, 0.02f);
    EXPECT_NEAR(log.Total() - before, -20.0f, 0.5f) << "20 a second while burning";
    for (const auto& hit : log.hits) EXPECT_EQ(hit.Source, nullptr);

    // Brings the fire to 2 s, the end of its full burning, so the next second measured is exactly
    // the fade.
    engine::Engine::StepSeconds(0.5f, 0.02f);
    const float burning = log.Total();
    engine::Engine::StepSeconds(1.0f, 0.02f);
    // A straight fall from 20 to 0 over 1 s averages 10 a second, hence 10 in total.
    EXPECT_NEAR(log.Total() - burning, -10.0f, 1.0f)
        << "falling linearly from 20 a second to 0 over a second";
    engine::Engine::StepSeconds(0.5f, 0.02f);
    EXPECT_FALSE(fire->m_CanDamage);
    EXPECT_EQ(fire->m_DamageMultiplier, 0.0f);
    const std::size_t hits = log.hits.size();
    // Hits are counted rather than summed, since a hit of zero damage would not show in the total.
    // At 0.3 units a second the walker has moved only about 1.35 units by now and is still inside
    // the fire.
    engine::Engine::StepSeconds(1.0f, 0.02f);
    EXPECT_EQ(log.hits.size(), hits) << "harmless once burnt out";
}

TEST_F(LingeringFireTest, DyingDownNeverTurnsTheFireIntoAHeal) {
    // 0.07 s is no whole number of 1/60 s frames: five frames make 0.083 s, so an unclamped fade
    // would end at about -0.19. Zero is the limit case of no fade at all.
    for (const float stopDuration : {0.07f, 0.0f}) {
        SCOPED_TRACE(stopDuration);
        LingeringFire* fire = MakeFire(0.1f, stopDuration);
        fire->StartFire();
        HitLog log;
        Walker({0, -2.5f, -1.2f}, log);
        for (int frame = 0; frame < 40; ++frame) {
            engine::Engine::Step(1.0f / 60.0f);
            // Checked after every frame, because a multiplier below zero could last for just one.
            ASSERT_GE(fire->m_DamageMultiplier, 0.0f);
        }
        for (const auto& hit : log.hits) EXPECT_LE(hit.Delta, 0.0f);
        EXPECT_FALSE(fire->m_CanDamage);
        engine::DestroyImmediate(&fire->GetGameObject());
    }
}

TEST_F(LingeringFireTest, EveryColliderInsideBurnsEveryListedEntityOncePerStep) {
    // Burns for 5 s, so the fade cannot reach into the 1.5 s measured here.
    LingeringFire* fire = MakeFire(5.0f, 1.0f);
    fire->StartFire();
    HitLog a, b;
    // The two stand 2 units apart with radius 0.5 each, so both are inside the fire without
    // touching each other.
    Walker({-1, -2.5f, -1.2f}, a);
    Walker({1, -2.5f, -1.2f}, b);
    engine::Engine::StepSeconds(0.5f, 0.02f);
    const float beforeA = a.Total(), beforeB = b.Total();
    engine::Engine::StepSeconds(1.0f, 0.02f);
    // Each collider inside deals the damage to both entities, so each one loses 2 * 20 = 40 in the
    // second.
    EXPECT_NEAR(a.Total() - beforeA, -40.0f, 1.0f) << "two colliders inside: twice the damage each";
    EXPECT_NEAR(b.Total() - beforeB, -40.0f, 1.0f);
}

}  // namespace
}  // namespace Vardex
