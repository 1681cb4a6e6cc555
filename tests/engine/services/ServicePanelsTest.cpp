/*
 * Drives the real service panels through ads, permission prompts, review dialogs and banners. The
 * fixture installs the panels as the screens of the services system, so a service call opens a
 * panel, a button press goes back to the service, and an engine step delivers the outcome. Reward
 * and hidden events land in one shared list, which lets the tests check their order as well as
 * their presence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AdPanel.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/PushNotifications.h"
#include "engine/services/ReviewManager.h"
#include "engine/services/ServicePanels.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr const char* kUnit = "rewarded-unit";

// Holds the panels as a member rather than a local of the test, so they still exist while TearDown
// shuts the engine down.
class ServicePanelsTest : public servicestest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ServicesSystem::Get().SetScreens(&panels);
        // These times fix the timeline the ad tests rely on: an ad is loaded after 0.1 s, can be
        // closed after 3 s and pays its reward at 5 s.
        Settings().ads.fillLatencySeconds = 0.1f;
        Settings().ads.adSeconds = 5.0f;
        Settings().ads.skippableAfterSeconds = 3.0f;
        AdMediation::SetSdkKey("key");
        AdMediation::InitializeSdk();
        AdMediation::Rewarded().rewardReceived.Subscribe(
            [this](const std::string&, const AdReward&, const AdInfo&) { calls.push_back("reward"); });
        AdMediation::Rewarded().hidden.Subscribe(
            [this](const std::string&, const AdInfo&) { calls.push_back("hidden"); });
    }
    // Waits 0.5 s, well beyond the 0.1 s fill latency, so that the ad is loaded before it is
    // shown. The last step lets the panel appear and uses up at most 0.1 s of the ad.
    void ShowAd() {
        AdMediation::LoadRewardedAd(kUnit);
        Engine::StepSeconds(0.5f, 0.1f);
        AdMediation::ShowRewardedAd(kUnit);
        Engine::Step(0.1f);
    }
    // Needs an ad panel to exist already, as the pointer is followed unchecked; call ShowAd first.
    std::string Countdown() const { return panels.Advertisement()->countdown.Get()->GetText(); }

    ServicePanels panels;
    std::vector<std::string> calls;
};

TEST_F(ServicePanelsTest, TheAdPanelCountsDownAndGrantsTheRewardAtTheEnd) {
    ShowAd();
    AdPanel* ad = panels.Advertisement();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Countdown(), "Reward in 5");
    EXPECT_FALSE(panels.CloseAdButton()->GetGameObject().ActiveSelf());

    Time::SetTimeScale(0.0f);  // a paused game does not stop the ad
    // Three of the five seconds have now run, which brings up the close button and leaves 2 on the
    // countdown. The next 2.5 s carry the ad past its end at 5 s, where it closes by itself.
    Engine::StepSeconds(3.0f, 0.1f);
    EXPECT_TRUE(panels.CloseAdButton()->GetGameObject().ActiveSelf());
    EXPECT_EQ(Countdown(), "Reward in 2");
    Engine::StepSeconds(2.5f, 0.1f);
    EXPECT_FALSE(ad->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "hidden"}));
}

TEST_F(ServicePanelsTest, TheCloseButtonEndsTheAdWithoutReward) {
    ShowAd();
    // 3.5 s lies between the 3 s when closing becomes possible and the 5 s when the reward is due,
    // so the press must produce "hidden" alone.
    Engine::StepSeconds(3.5f, 0.1f);
    panels.CloseAdButton()->Press();
    Engine::Step(0.1f);
    EXPECT_FALSE(panels.Advertisement()->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(calls, std::vector<std::string>{"hidden"});
    EXPECT_FALSE(AdMediation::Network().IsShowingFullscreen());
}

TEST_F(ServicePanelsTest, ThePanelsSurviveASceneLoad) {
    SceneManager::SetBuildList({{"First", [](Scene&) {}}, {"Second", [](Scene&) {}}});
    SceneManager::LoadSceneImmediate(0);
    ShowAd();
    // The load is requested while the ad is running and has taken effect after the next step. The
    // remaining 6 s outlast the 5 s ad, so both events must still arrive.
    SceneManager::LoadScene(1);
    Engine::Step(0.1f);
    ASSERT_EQ(SceneManager::GetActiveScene().BuildIndex(), 1);
    ASSERT_NE(panels.Advertisement(), nullptr);
    Engine::StepSeconds(6.0f, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "hidden"}));
}

TEST_F(ServicePanelsTest, ThePermissionDialogGivesThePersonsAnswer) {
    ASSERT_TRUE(PushNotifications::Initialize("0f8fad5b-d9cb-469f-a165-70867728950e"));
    auto operation = PushNotifications::RequestPermission();
    Engine::Step();
    ASSERT_NE(panels.PermissionDialog(), nullptr);
    EXPECT_TRUE(panels.PermissionDialog()->ActiveSelf());
    // The dialog disappears within the press itself, while the operation gets its answer in the
    // next step.
    panels.DenyButton()->Press();
    EXPECT_FALSE(panels.PermissionDialog()->ActiveSelf());
    Engine::Step();
    ASSERT_TRUE(operation->IsSuccessful());
    EXPECT_FALSE(*operation->Result());
}

TEST_F(ServicePanelsTest, TheReviewDialogEndsTheLaunch) {
    // The review request ends with StoreNotFound on other platforms, and this fixture does not
    // choose one itself.
    Application::SetPlatform(RuntimePlatform::Android);
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    Engine::StepSeconds(1.0f, 0.1f);
    auto launch = manager.LaunchReviewFlow(*request->Result());
    Engine::Step();
    ASSERT_NE(panels.ReviewDialog(), nullptr);
    EXPECT_TRUE(panels.ReviewDialog()->ActiveSelf());
    panels.RateButton()->Press();
    Engine::Step();
    EXPECT_TRUE(launch->IsSuccessful());
    EXPECT_FALSE(panels.ReviewDialog()->ActiveSelf());
}

// Showing and hiding a banner act on the strip within the call, so no engine step is needed in
// between.
TEST_F(ServicePanelsTest, TheBannerStripShowsAndHides) {
    AdMediation::CreateBanner("banner", BannerPosition::BottomCenter);
    AdMediation::SetBannerBackgroundColor("banner", Color(0, 0, 0, 0));
    AdMediation::ShowBanner("banner");
    ASSERT_NE(panels.Banner(), nullptr);
    EXPECT_TRUE(panels.Banner()->ActiveSelf());
    AdMediation::HideBanner("banner");
    EXPECT_FALSE(panels.Banner()->ActiveSelf());
}

}  // namespace
}  // namespace engine
