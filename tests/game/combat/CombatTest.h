#pragma once
// A fresh engine and an empty data folder for each test, with the combat's process-wide statics (the level
// reward, the vibration switch, the rewarded placement, the static events) back at their start values.

#include <gtest/gtest.h>

#include "../../engine/core/EngineFixture.h"
#include "../../engine/io/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/FileWriter.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/combat/CustomEventManager.h"
#include "game/combat/GunAnimator.h"
#include "game/combat/GunController.h"
#include "game/combat/ZombieHitHead.h"
#include "game/combat/ZombieNPC.h"
#include "game/combat/ExplosiveBarrel.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerVibrationManager.h"
#include "game/combat/ProjectileAddons.h"
#include "game/combat/RewardedAds.h"

namespace combattest {

// A rewarded placement that exists and grants when told.
class FakeRewardedAd : public engine::Behaviour, public IRewardedAd {
public:
    int shows = 0;
    bool granted = false;
    void ShowRewardedAd() override { ++shows; }
    bool isRewardGaranted() const override { return granted; }
};

class CombatTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousDataPath_ = engine::Application::PersistentDataPath();
        engine::Application::SetPersistentDataPath(folder.Path().string());
        engine::Application::SetInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Random::InitState(7);
        PlayerCurrancy::reward = 0;
        PlayerVibrationManager::isVibrate = false;
        engine::Handheld::Reset();
    }
    void TearDown() override {
        engine::FileWriter::Flush();  // the wallet and the switches save the player record
        EngineTest::TearDown();
        RewardedAds::SetPlacement(nullptr);
        CustomEventManager::OnSlowMotionActivated.Clear();
        ProjectileAddons::OnExploding.Clear();
        ExplosiveBarrel::OnExploding.Clear();
        engine::Application::SetPersistentDataPath(previousDataPath_);
    }

    // Registers a rewarded placement that exists (the reward routines that wait only for it pay at once).
    FakeRewardedAd* InstallRewardedAd() {
        auto* ad = engine::GameObject::Create("Ads")->AddComponent<FakeRewardedAd>();
        RewardedAds::SetPlacement(ad);
        return ad;
    }

    // A gun without an animator (tests call FireFX where the "Fire" animation would) and with a reload of
    // reloadSeconds; it has reloaded once it is returned.
    GunController* MakeGun(int magazine = 12, int damage = 10, float fireRate = 0.2f,
                           float reloadSeconds = 0.0f) {
        engine::GameObject* go = engine::GameObject::Create("Gun");
        go->SetActive(false);
        auto* gun = go->AddComponent<GunController>();
        auto* animator = go->AddComponent<GunAnimator>();
        gun->GunAnimator = animator;
        animator->GunController = gun;
        reloadSeconds_ = reloadSeconds;
        if (reloadSeconds > 0.0f) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->SetLength(reloadSeconds);
            animator->ReloadAnimation = clip;
        }
        gun->SetGunPower(magazine, damage, fireRate);
        flash = engine::GameObject::Create("Flash");
        marker = engine::GameObject::Create("Marker");
        flash->SetActive(false);
        marker->SetActive(false);
        gun->whiteScreen = flash;
        gun->hitCrosshair = marker;
        go->SetActive(true);
        engine::Engine::StepSeconds(reloadSeconds + 0.05f);
        return gun;
    }

    // A hittable target zombie: one box, no agent, no animator.
    ZombieNPC* MakeTarget(int health, int bounty = 10) {
        engine::GameObject* go = engine::GameObject::Create("Target");
        go->AddComponent<engine::BoxCollider>(engine::Vector3::zero, engine::Vector3::one);
        auto* zombie = go->AddComponent<ZombieNPC>();
        zombie->ZombieHealth = health;
        zombie->ZombieDeadCurrancy = bounty;
        zombie->isHitable = true;
        engine::GameObject* head = engine::GameObject::Create("Head", &go->GetTransform());
        head->AddComponent<ZombieHitHead>();
        zombie->zombieHead = head;
        return zombie;
    }

    // Steps frames of 1/60 s until the predicate holds; false after maxSeconds of real time.
    template <class F>
    bool StepUntil(F&& done, float maxSeconds = 20.0f) {
        for (float t = 0.0f; t < maxSeconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            engine::Engine::Step();
        }
        return done();
    }

    engine::Ref<engine::GameObject> flash;
    engine::Ref<engine::GameObject> marker;
    float reloadSeconds_ = 0.0f;
    iotest::TempFolder folder;
    engine::LogCapture log;

private:
    std::string previousDataPath_;
};

}  // namespace combattest
