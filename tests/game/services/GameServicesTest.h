#pragma once
// A fresh engine with an empty data folder for each test, the local ad network answering at once
// (a load answers in the next frame, a full-screen ad lasts a second), the internet reachable and the
// game's seams and statics back at their start values.

#include <gtest/gtest.h>

#include <string>

#include "../../engine/core/EngineFixture.h"
#include "../../engine/io/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/io/DataFolder.h"
#include "engine/services/AdMediation.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/ServicesSystem.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/RewardedAds.h"
#include "game/flow/FileHandler.h"
#include "game/flow/Interstitials.h"
#include "game/services/GameServices.h"
#include "game/services/MaxAdsManager.h"

namespace servicestest {

class GameServicesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        previousDataPath_ = engine::Application::PersistentDataPath();
        previousDataFolder_ = engine::DataFolder::Path();
        engine::Application::Reset();
        EngineTest::SetUp();
        engine::Application::SetPersistentDataPath(folder.Path().string());
        engine::DataFolder::SetPath(folder.Path());
        engine::ServiceSettings settings;
        settings.ads.sdkKey = "test-sdk-key";
        settings.ads.rewardedAdUnitId = "rewarded-unit";
        settings.ads.interstitialAdUnitId = "interstitial-unit";
        settings.ads.bannerAdUnitId = "banner-unit";
        settings.ads.fillLatencySeconds = 0.0f;
        settings.ads.adSeconds = 1.0f;
        settings.ads.skippableAfterSeconds = 0.5f;
        settings.push.appId = "0f8fad5b-d9cb-469f-a165-70867728950e";
        settings.privacyPolicyUrl = "https://studio.example/privacy";
        settings.reachability = "lan";
        settings.review.latencySeconds = 0.1f;
        engine::ServicesSystem::Get().SetSettings(settings);
        PlayerCurrancy::reward = 0;
    }
    void TearDown() override {
        FileHandler::Flush();  // the saves of this test land before its folder goes
        EngineTest::TearDown();
        RewardedAds::SetPlacement(nullptr);
        Interstitials::SetPlacement(nullptr);
        engine::Application::Reset();
        engine::Application::SetPersistentDataPath(previousDataPath_);
        engine::DataFolder::SetPath(previousDataFolder_);
    }

    static engine::ServiceSettings& Settings() { return engine::ServicesSystem::Get().Settings(); }
    static engine::LocalAdNetwork& Network() { return engine::AdMediation::Network(); }

    // The game's services object, started (its placements have asked for their first advertisements).
    MaxAdsManager* CreateServices() {
        MaxAdsManager* manager = GameServices::EnsureCreated();
        engine::Engine::Step();
        return manager;
    }
    // Steps until the rewarded advertisement of the services object is ready.
    bool WaitForRewardedAd() {
        return StepUntil([] { return engine::AdMediation::IsRewardedAdReady("rewarded-unit"); });
    }

    template <class F>
    bool StepUntil(F&& done, float maxSeconds = 10.0f) {
        for (float t = 0.0f; t < maxSeconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            engine::Engine::Step();
        }
        return done();
    }

    iotest::TempFolder folder;

private:
    std::string previousDataPath_;
    std::filesystem::path previousDataFolder_;
};

}  // namespace servicestest
