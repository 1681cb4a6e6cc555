// Health, explosives, the thrower and slow motion: the edge cases that matter and the faults mended in them
// (a death that runs twice, a shield ended early, a barrel that explodes twice, two grenades from one
// wind-up, slow motion that outlives its level).

#include "CombatTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/AudioSettings.h"
#include "game/combat/CameraShake.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/SlowMotionManager.h"
#include "game/combat/ThrowableController.h"

namespace combattest {
namespace {

class FaultsTest : public CombatTest {
protected:
    PlayerHealth* MakePlayer(float health = 100.0f) {
        engine::GameObject* go = engine::GameObject::Create("Player");
        go->AddComponent<engine::CapsuleCollider>(0.35f, 1.8f)->SetIsTrigger(true);
        auto* player = go->AddComponent<PlayerHealth>();
        player->health = health;
        button = engine::GameObject::Create("Recover");
        button->SetActive(false);
        player->healthIncreaseButton = button;
        engine::Engine::Step();
        return player;
    }
    ExplosiveBarrel* MakeBarrel(const engine::Vector3& at, float health = 10.0f) {
        engine::GameObject* go = engine::GameObject::Create("Barrel");
        go->GetTransform().SetPosition(at);
        auto* barrel = go->AddComponent<ExplosiveBarrel>();
        barrel->ExplosiveBarrelCollider = go->AddComponent<engine::SphereCollider>(0.4f);
        barrel->Health = health;
        barrel->DamageAmount = 20;
        barrel->ExplodeRange = 3.0f;
        return barrel;
    }
    engine::Ref<engine::GameObject> button;
};

TEST_F(FaultsTest, RecoverOffersComeBelowHalfHealthAtMostThreeTimesAndAHitToZeroKills) {
    InstallRewardedAd();
    PlayerHealth* player = MakePlayer(100.0f);
    for (int offer = 1; offer <= 4; ++offer) {
        player->TakeDamage(60.0f);
        engine::Engine::Step();
        EXPECT_EQ(button->ActiveSelf(), offer <= 3) << "offer " << offer;
        player->IncreaseHealth();  // the heal waits only for the placement, which exists
        EXPECT_EQ(player->health, 100.0f);
        engine::Engine::Step();
    }
    player->TakeDamage(100.0f);
    EXPECT_TRUE(player->isPlayerDead);
}

TEST_F(FaultsTest, DeathIsLatchedLaterHitsAndHealsDoNothing) {
    InstallRewardedAd();
    PlayerVibrationManager::isVibrate = true;
    PlayerHealth* player = MakePlayer(10.0f);
    player->TakeDamage(10.0f);
    ASSERT_TRUE(player->isPlayerDead);
    const int vibrations = engine::Handheld::VibrationCount();
    player->TakeDamage(10.0f);  // an explosion under way
    player->Die();
    player->IncreaseHealth();
    engine::Engine::Step();
    EXPECT_EQ(engine::Handheld::VibrationCount(), vibrations);
    EXPECT_EQ(player->health, 0.0f);
}

TEST_F(FaultsTest, OverlappingShieldsLastUntilTheLatestEnds) {
    InstallRewardedAd();
    PlayerHealth* player = MakePlayer();
    player->SetCantGetHurt(5.0f);  // 8 s
    engine::Engine::StepSeconds(4.0f);
    player->SetCantGetHurt(5.0f);       // 8 s more, to 12 s
    engine::Engine::StepSeconds(7.0f);  // 11 s: the first shield is long over
    player->TakeDamage(10.0f);
    EXPECT_EQ(player->health, 100.0f);
    engine::Engine::StepSeconds(1.1f);
    player->TakeDamage(10.0f);
    EXPECT_EQ(player->health, 90.0f);
}

// The hurt overlay shows for 1.2 s after each hit: an earlier hit's hide does not cut a later one short.
TEST_F(FaultsTest, TheHurtOverlayHides1Point2SecondsAfterTheLatestHit) {
    PlayerHealth* player = MakePlayer(1000.0f);
    engine::GameObject* overlay = engine::GameObject::Create("Hurt Effect");
    overlay->SetActive(false);
    player->HurtEffect = overlay;
    player->TakeDamage(1.0f);
    engine::Engine::StepSeconds(1.0f);
    player->TakeDamage(1.0f);
    engine::Engine::StepSeconds(0.5f);  // 1.5 s after the first hit
    EXPECT_TRUE(overlay->ActiveSelf());
    engine::Engine::StepSeconds(0.8f);
    EXPECT_FALSE(overlay->ActiveSelf());
    player->TakeDamage(1.0f);  // a hit once the overlay has gone shows it again for its own 1.2 s
    engine::Engine::StepSeconds(1.1f);
    EXPECT_TRUE(overlay->ActiveSelf());
    engine::Engine::StepSeconds(0.2f);
    EXPECT_FALSE(overlay->ActiveSelf());
}

// Three barrels all within each other's range, and one more hit on an exploded barrel: each explodes once,
// in the same frame, and the player in range is hurt by each.
TEST_F(FaultsTest, ABarrelChainExplodesEachBarrelOnceInOneFrame) {
    PlayerHealth* player = MakePlayer(1000.0f);
    ExplosiveBarrel* barrels[] = {MakeBarrel({0, 0.5f, 2}), MakeBarrel({1, 0.5f, 2}),
                                  MakeBarrel({0.5f, 0.5f, 3})};
    auto* camera = engine::GameObject::Create("Camera");
    auto* shake = camera->AddComponent<CameraShake>();
    shake->camTransform = &camera->GetTransform();
    int explosions = 0;
    auto token = ExplosiveBarrel::OnExploding.Subscribe([&] { ++explosions; });
    engine::Engine::Step();
    barrels[0]->TakeDamage(10.0f);
    for (ExplosiveBarrel* barrel : barrels) EXPECT_TRUE(barrel->HasExploded());
    barrels[1]->TakeDamage(100.0f);
    barrels[2]->Explode();
    EXPECT_EQ(explosions, 3);
    EXPECT_EQ(player->health, 1000.0f - 3 * 20.0f);
    EXPECT_EQ(shake->shakeDuration, CameraShake::kBarrelShakeSeconds);
    engine::Engine::StepSeconds(5.1f);
    EXPECT_EQ(shake->shakeDuration, 0.0f);
    EXPECT_EQ(camera->GetTransform().LocalPosition(), shake->originalPos);
    ExplosiveBarrel::OnExploding.Unsubscribe(token);
}

TEST_F(FaultsTest, EveryThrowWaitsForTheLastOneAndTheStockNeverGoesBelowZero) {
    auto* grenade = engine::GameObject::Create("Grenade");
    grenade->SetActive(false);
    auto* thrower = engine::GameObject::Create("Thrower")->AddComponent<ThrowableController>();
    thrower->objectToThrow = grenade;
    thrower->totalThrowAmount = 1;
    thrower->throwCooldown = 1.0f;
    auto* throwButton = engine::GameObject::Create("Throw");
    auto* rewardButton = engine::GameObject::Create("Reward");
    rewardButton->SetActive(false);
    thrower->throwGranadeButtonUI = throwButton;
    thrower->getGranadeButtonRewardUI = rewardButton;
    engine::Engine::Step();
    thrower->Throw();
    thrower->Throw();  // a second tap within the wind-up
    engine::Engine::StepSeconds(0.7f);
    EXPECT_EQ(thrower->totalThrowAmount, 0);
    engine::Engine::StepSeconds(1.1f);
    thrower->Throw();  // none left
    engine::Engine::StepSeconds(0.7f);
    EXPECT_EQ(thrower->totalThrowAmount, 0);
    EXPECT_FALSE(throwButton->ActiveSelf());
    EXPECT_TRUE(rewardButton->ActiveSelf());

    FakeRewardedAd* ad = InstallRewardedAd();
    thrower->GetFreeGrenade();
    engine::Engine::StepSeconds(0.5f);
    EXPECT_EQ(thrower->totalThrowAmount, 0);  // waits for the reward
    ad->granted = true;
    engine::Engine::Step();
    EXPECT_EQ(thrower->totalThrowAmount, 1);
    EXPECT_TRUE(throwButton->ActiveSelf());
    EXPECT_FALSE(rewardButton->ActiveSelf());
}

class SlowMotionTest : public CombatTest {
protected:
    SlowMotionManager* MakeManager() {
        engine::GameObject* go = engine::GameObject::Create("Slow Motion");
        auto* settings = go->AddComponent<AudioSettings>();
        listed = engine::GameObject::Create("Listed")->AddComponent<engine::AudioSource>();
        unlisted = engine::GameObject::Create("Unlisted")->AddComponent<engine::AudioSource>();
        settings->sceneAudioSrcs = {listed.Get()};
        auto* manager = go->AddComponent<SlowMotionManager>();
        manager->audioSettings = settings;
        engine::Engine::Step();
        return manager;
    }
    engine::Ref<engine::AudioSource> listed;
    engine::Ref<engine::AudioSource> unlisted;
};

TEST_F(SlowMotionTest, TwoRequestsGiveOneSlowMotionCountedFromTheFirst) {
    SlowMotionManager* manager = MakeManager();
    CustomEventManager::TriggerSlowMotion();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
    EXPECT_FLOAT_EQ(listed->Pitch(), 0.2f);
    EXPECT_EQ(unlisted->Pitch(), 1.0f);
    engine::Engine::StepSeconds(5.0f);  // 1 game second
    CustomEventManager::TriggerSlowMotion();
    engine::Engine::StepSeconds(5.1f);
    EXPECT_FALSE(manager->isSlowMotionActive);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(listed->Pitch(), 1.0f);
}

// Leaving the level during slow motion: the manager goes with the scene and puts the clocks back.
TEST_F(SlowMotionTest, AManagerDestroyedDuringSlowMotionPutsTheClocksBack) {
    SlowMotionManager* manager = MakeManager();
    CustomEventManager::TriggerSlowMotion();
    engine::DestroyImmediate(&manager->GetGameObject());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    CustomEventManager::TriggerSlowMotion();  // nobody listens any more
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace combattest
