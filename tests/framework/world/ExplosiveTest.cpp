// Charges: the countdown after launch or after the first contact, what the detonation sets off, and the
// detached explosion and fire removing themselves once their effects are over.

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "framework/core/ShakeManager.h"
#include "framework/world/Explosive.h"

namespace Vardex {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing::HitLog;

// Stands in for eyes on the charge: an explosion shows itself by the shake event it raises, so
// each event's game time is stored. The number of entries tells how often something blew up, and
// the values tell when. Launches are counted apart through the charge's own launch event.
struct BlastTimes {
    std::vector<float> times;
    int launches = 0;
    void OnShake(const ShakeEventData&) { times.push_back(engine::Time::GameTime()); }
    void OnLaunched() { ++launches; }
};

class ExplosiveTest : public testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The event outlives a single test while the listener points into this fixture, so
        // TearDown must remove this same object and method pair.
        ShakeManager::ShakeEvent.AddListener({&blasts, &BlastTimes::OnShake});
    }
    void TearDown() override {
        ShakeManager::ShakeEvent.RemoveListener({&blasts, &BlastTimes::OnShake});
        WorldTest::TearDown();
    }

    // A grenade with a visible body, an inactive explosion and an inactive fire below it.
    Explosive* MakeGrenade(bool onImpact) {
        GameObject* root = GameObject::Create("Grenade");
        root->GetTransform().SetPosition({0, 2, 0});
        auto* grenade = root->AddComponent<Explosive>();
        grenade->m_DetonateOnImpact = onImpact;
        grenade->m_ObjectToDisable = GameObject::Create("Body", &root->GetTransform());
        GameObject* blast = GameObject::Create("Explosion", &root->GetTransform());
        // Inactive before its component is added, so the explosion is not active at any time
        // before the charge sets it off.
        blast->SetActive(false);
        grenade->m_Explosion = blast->AddComponent<Explosion>();
        GameObject* flames = GameObject::Create("Fire", &root->GetTransform());
        // Tilted on purpose: without this the later check for an upright fire would pass even if
        // nothing reset the rotation.
        flames->GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, 90));
        flames->SetActive(false);
        grenade->m_LingeringFire = flames->AddComponent<LingeringFire>();
        grenade->m_OnExplosiveLaunched.AddListener({&blasts, &BlastTimes::OnLaunched});
        return grenade;
    }

    BlastTimes blasts;
};

TEST_F(ExplosiveTest, ALaunchedChargeGoesOffAfterItsDelayOnceAndCleansUpAfterItself) {
    HitLog log;
    MakeEntity({0, 2, 3}, log);
    Explosive* grenade = MakeGrenade(false);
    // These Refs read null once their object is destroyed, which is how the clean-up is checked;
    // the raw grenade pointer must not be used after the blast.
    engine::Ref<Explosion> explosion = grenade->m_Explosion;
    engine::Ref<LingeringFire> fire = grenade->m_LingeringFire;
    engine::Ref<GameObject> charge = &grenade->GetGameObject();
    engine::Engine::Step(0.02f);

    // No step runs between this reading and Launch, so the delay is measured from the launch
    // itself.
    const float launchedAt = engine::Time::GameTime();
    // Throwers and launchers find the charge as any other projectile.
    Projectile* projectile = charge->GetComponent<Projectile>();
    ASSERT_EQ(projectile, static_cast<Projectile*>(grenade));
    projectile->Launch(nullptr);
    projectile->Launch(nullptr);
    EXPECT_EQ(blasts.launches, 1) << "a second launch is ignored";
    EXPECT_FALSE(grenade->m_ObjectToDisable->ActiveSelf());
    // Stops at 1.4 s, just short of the 1.5 s delay; the next 0.2 s carries the run past it to 1.6
    // s.
    engine::Engine::StepSeconds(1.4f, 0.02f);
    EXPECT_TRUE(blasts.times.empty());
    engine::Engine::StepSeconds(0.2f, 0.02f);
    ASSERT_EQ(blasts.times.size(), 1u);
    // The tolerance is one 0.02 s step plus a little rounding, as the blast can only fall on a
    // step.
    EXPECT_NEAR(blasts.times[0] - launchedAt, 1.5f, 0.021f);
    ASSERT_EQ(log.hits.size(), 1u);
    // The creature is 3 units away, so the squared distance is 9 and the loss is 100 * (1 - 0.04)
    // = 96.
    EXPECT_NEAR(log.hits[0].Delta, -100.0f * (1.0f - 9.0f / 225.0f), 1e-3f);
    EXPECT_EQ(charge.Get(), nullptr) << "the charge is gone";
    EXPECT_EQ(explosion.Get(), nullptr) << "an explosion without lasting effects goes with it";
    ASSERT_NE(fire.Get(), nullptr);
    // The fire has to leave the charge's hierarchy, or it would be destroyed together with it.
    EXPECT_EQ(fire->GetTransform().Parent(), nullptr);
    EXPECT_EQ(fire->GetTransform().Rotation(), engine::Quaternion::identity) << "the fire burns upright";
    EXPECT_TRUE(fire->GetGameObject().ActiveInHierarchy());

    engine::Engine::StepSeconds(fire->BurnOutTime() + 0.1f, 0.02f);
    EXPECT_EQ(fire.Get(), nullptr) << "the burnt-out fire is removed";
}

TEST_F(ExplosiveTest, AnImpactChargeCountsDownFromItsFirstContactOnly) {
    Explosive* grenade = MakeGrenade(true);
    engine::Engine::Step(0.02f);
    // The handler is called directly with an empty collision, so the test needs no second body to
    // hit.
    grenade->OnCollisionEnter(engine::Collision{});
    EXPECT_FALSE(grenade->IsDetonating()) << "not armed before launch";

    grenade->Launch(nullptr);
    engine::Engine::StepSeconds(5.0f, 0.02f);
    EXPECT_TRUE(blasts.times.empty()) << "an impact charge waits for a contact";
    EXPECT_TRUE(grenade->m_ObjectToDisable->ActiveSelf());

    const float contactAt = engine::Time::GameTime();
    grenade->OnCollisionEnter(engine::Collision{});
    EXPECT_FALSE(grenade->m_ObjectToDisable->ActiveSelf());
    engine::Engine::StepSeconds(1.0f, 0.02f);
    // Comes 1 s into the countdown. Had it restarted the delay, the blast would come 2.5 s after
    // the first contact, still inside the 3 s run, and the time check below would fail.
    grenade->OnCollisionEnter(engine::Collision{});  // starts nothing
    engine::Engine::StepSeconds(2.0f, 0.02f);
    ASSERT_EQ(blasts.times.size(), 1u);
    EXPECT_NEAR(blasts.times[0] - contactAt, 1.5f, 0.021f);
}

}  // namespace
}  // namespace Vardex
