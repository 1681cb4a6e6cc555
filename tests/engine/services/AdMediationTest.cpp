/*
 * Runs the ad mediation layer on a stepped engine clock and checks which callbacks arrive, in what
 * order and in which frame. A recorder subscribes to the events and turns each callback into a
 * short text line, so a test can compare a whole ad cycle with a list of strings. The fixture sets
 * short timings and initialises the SDK; a test then loads or shows an ad, steps time and reads
 * the lines. Callbacks wait for a later engine step, so a test must step between a call and the
 * check of its answer. The last test uses fake screens and ends the ad itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/services/AdMediation.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/ServiceScreens.h"

namespace engine {
namespace {

// Each format gets its own id, because an id already loaded as one format is refused for another.
constexpr const char* kRewarded = "rewarded-unit";
constexpr const char* kInterstitial = "interstitial-unit";
constexpr const char* kBanner = "banner-unit";

// Writes down every ad callback as "event" or "event:detail".
struct AdLog {
    std::vector<std::string> lines;

    void Info(AdInfoEvent& e, std::string name) {
        // The handler keeps a raw pointer to this log, so the log must stay at its address while
        // callbacks can still arrive. The name is copied into the handler.
        e.Subscribe([this, name](const std::string&, const AdInfo&) { lines.push_back(name); });
    }
    void LoadError(AdLoadErrorEvent& e, std::string name) {
        e.Subscribe([this, name](const std::string&, const AdErrorInfo& error) {
            lines.push_back(name + ":" + error.CodeName());
        });
    }
    void DisplayError(AdDisplayErrorEvent& e, std::string name) {
        e.Subscribe([this, name](const std::string&, const AdErrorInfo& error, const AdInfo&) {
            lines.push_back(name + ":" + error.CodeName());
        });
    }

    // Registered in the order the rewarded placement registers them.
    void ListenRewarded() {
        RewardedAdEvents& r = AdMediation::Rewarded();
        Info(r.loaded, "loaded");
        LoadError(r.loadFailed, "loadFailed");
        DisplayError(r.displayFailed, "displayFailed");
        Info(r.displayed, "displayed");
        Info(r.clicked, "clicked");
        Info(r.hidden, "hidden");
        r.rewardReceived.Subscribe([this](const std::string&, const AdReward& reward, const AdInfo&) {
            // Label and amount are joined by an "x": the label "reward" with amount 1 gives
            // "reward:rewardx1".
            lines.push_back("reward:" + reward.label + "x" + std::to_string(reward.amount));
        });
        Info(r.revenuePaid, "revenuePaid");
    }
    // Displays are not recorded here, so a full interstitial cycle reads loaded, revenuePaid,
    // hidden. The lines do not name the format either; a test that listens to several formats sees
    // them mixed in one list.
    void ListenInterstitial() {
        InterstitialAdEvents& i = AdMediation::Interstitial();
        Info(i.loaded, "loaded");
        LoadError(i.loadFailed, "loadFailed");
        DisplayError(i.displayFailed, "displayFailed");
        Info(i.hidden, "hidden");
        Info(i.revenuePaid, "revenuePaid");
    }
    void ListenBanner() {
        BannerAdEvents& b = AdMediation::Banner();
        Info(b.loaded, "loaded");
        LoadError(b.loadFailed, "loadFailed");
        Info(b.clicked, "clicked");
        Info(b.revenuePaid, "revenuePaid");
    }
};

using Calls = std::vector<std::string>;

class AdMediationTest : public servicestest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The tests' waits are built on these three values: 1 second covers a load, 6 seconds
        // cover a whole ad, and 3 seconds is the earliest close.
        Settings().ads.fillLatencySeconds = 0.5f;
        Settings().ads.adSeconds = 5.0f;
        Settings().ads.skippableAfterSeconds = 3.0f;
        AdMediation::SetSdkKey("test-key");
        AdMediation::InitializeSdk();
    }
    // Time advances in steps of 0.1 s, so callbacks queued in one step can be delivered in a later
    // one within the same wait.
    static void Seconds(float s) { Engine::StepSeconds(s, 0.1f); }

    // Tests call this before they attach the log, which keeps "loaded" out of their expected
    // lines. A failed ASSERT leaves only this helper; the calling test runs on.
    void LoadRewarded() {
        AdMediation::LoadRewardedAd(kRewarded);
        Seconds(1.0f);
        ASSERT_TRUE(AdMediation::IsRewardedAdReady(kRewarded));
    }

    AdLog log;
};

TEST_F(AdMediationTest, ResetForgetsTheHandlersOfEveryFormat) {
    log.ListenRewarded();
    log.ListenInterstitial();
    log.ListenBanner();
    AdMediation::Reset();
    EXPECT_FALSE(AdMediation::Rewarded().loaded.HasListeners());
    EXPECT_FALSE(AdMediation::Rewarded().rewardReceived.HasListeners());
    EXPECT_FALSE(AdMediation::Interstitial().hidden.HasListeners());
    EXPECT_FALSE(AdMediation::Banner().revenuePaid.HasListeners());
}

TEST_F(AdMediationTest, LoadAnswersAfterTheFillLatency) {
    log.ListenRewarded();
    AdMediation::LoadRewardedAd(kRewarded);
    // 0.4 s is still short of the 0.5 s latency; the next 0.2 s brings the total to 0.6 s and the
    // answer is in.
    Seconds(0.4f);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(AdMediation::IsRewardedAdReady(kRewarded));
    Seconds(0.2f);
    EXPECT_EQ(log.lines, Calls{"loaded"});
    EXPECT_TRUE(AdMediation::IsRewardedAdReady(kRewarded));
}

TEST_F(AdMediationTest, CallbacksNeverArriveInsideTheCallThatCausedThem) {
    // With no latency the answer is due at once, which makes this the strictest case: it must
    // still wait for the next step.
    Settings().ads.fillLatencySeconds = 0.0f;
    log.ListenRewarded();
    AdMediation::LoadRewardedAd(kRewarded);
    EXPECT_TRUE(log.lines.empty());
    Engine::Step();
    EXPECT_EQ(log.lines, Calls{"loaded"});

    AdMediation::ShowRewardedAd(kRewarded);
    EXPECT_EQ(log.lines, Calls{"loaded"});
    AdMediation::ShowInterstitial("nothing-loaded");
    AdMediation::LoadInterstitial("");
    EXPECT_EQ(log.lines, Calls{"loaded"});
}

TEST_F(AdMediationTest, AHandlerThatLoadsAgainHearsTheAnswerInALaterFrame) {
    Settings().ads.fillLatencySeconds = 0.0f;
    // Starts at -1, a frame number that cannot occur, so the first "loaded" passes the comparison
    // before any ad was hidden.
    int loadedInHandlerFrame = -1;
    int loadedCount = 0;
    int frame = 0;
    AdMediation::Rewarded().hidden.Subscribe([&](const std::string& id, const AdInfo&) {
        loadedInHandlerFrame = frame;
        AdMediation::LoadRewardedAd(id);
    });
    AdMediation::Rewarded().loaded.Subscribe([&](const std::string&, const AdInfo&) {
        ++loadedCount;
        EXPECT_NE(frame, loadedInHandlerFrame);
    });
    AdMediation::LoadRewardedAd(kRewarded);
    for (; frame < 3; ++frame) Engine::Step(0.1f);
    AdMediation::ShowRewardedAd(kRewarded);
    // The remaining 97 frames of 0.1 s give 9.7 s, enough for the 5 s ad to end, its hidden
    // handler to load again and that load to answer. The count of 2 is the first load plus this
    // one.
    for (; frame < 100; ++frame) Engine::Step(0.1f);
    EXPECT_GE(loadedInHandlerFrame, 0);
    EXPECT_EQ(loadedCount, 2);
    EXPECT_TRUE(AdMediation::IsRewardedAdReady(kRewarded));
}

// One row per headless policy. secondsToEnd is the time from the show to the ad's end; the test
// looks half a second before and half a second after it.
struct RewardedPath {
    const char* policy;
    float secondsToEnd;
    Calls expected;
};

class RewardedPathTest : public AdMediationTest, public ::testing::WithParamInterface<RewardedPath> {};

TEST_P(RewardedPathTest, EndsAsThePolicySays) {
    const RewardedPath& path = GetParam();
    Settings().ads.headlessPolicy = path.policy;
    LoadRewarded();
    log.ListenRewarded();
    AdMediation::ShowRewardedAd(kRewarded);
    EXPECT_FALSE(AdMediation::IsRewardedAdReady(kRewarded));  // the ad is spent once shown
    // For "watch" this stops at 4.5 s, before the 5 s end, and the next wait reaches 5.5 s. For
    // "close" the two points are 2.5 s and 3.5 s. For "fail" the first wait is 0 s, and "hidden"
    // must not come at all.
    Seconds(path.secondsToEnd - 0.5f);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "hidden"), 0);
    Seconds(1.0f);
    EXPECT_EQ(log.lines, path.expected);
    EXPECT_FALSE(AdMediation::Network().IsShowingFullscreen());
}

// A closed ad still pays revenue but gives no reward, while a failed display gives neither and is
// never hidden. The policy text becomes part of the test name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Policies, RewardedPathTest,
    ::testing::Values(RewardedPath{"watch", 5.0f, {"displayed", "revenuePaid", "reward:rewardx1", "hidden"}},
                      RewardedPath{"close", 3.0f, {"displayed", "revenuePaid", "hidden"}},
                      RewardedPath{"fail", 0.5f, {"displayFailed:DisplayFailed"}}),
    [](const auto& info) { return std::string(info.param.policy); });

TEST_F(AdMediationTest, RewardedCallbackOrderAcrossAWholeCycle) {
    log.ListenRewarded();
    AdMediation::LoadRewardedAd(kRewarded);
    Seconds(1.0f);
    AdMediation::ShowRewardedAd(kRewarded);
    // One step puts the ad on screen before the click, so "clicked" has to land after
    // "revenuePaid" and before the reward.
    Engine::Step();
    AdMediation::Network().Click(kRewarded);
    Seconds(6.0f);
    EXPECT_EQ(log.lines,
              (Calls{"loaded", "displayed", "revenuePaid", "clicked", "reward:rewardx1", "hidden"}));
}

TEST_F(AdMediationTest, InterstitialCallbackOrder) {
    log.ListenInterstitial();
    AdMediation::LoadInterstitial(kInterstitial);
    Seconds(1.0f);
    ASSERT_TRUE(AdMediation::IsInterstitialReady(kInterstitial));
    AdMediation::ShowInterstitial(kInterstitial);
    Seconds(6.0f);
    EXPECT_EQ(log.lines, (Calls{"loaded", "revenuePaid", "hidden"}));
}

TEST_F(AdMediationTest, BannerCallbackOrder) {
    log.ListenBanner();
    // Creating the banner also requests its ad, so "loaded" arrives without a separate load call.
    AdMediation::CreateBanner(kBanner, BannerPosition::BottomCenter);
    AdMediation::SetBannerBackgroundColor(kBanner, Color(0, 0, 0, 0));
    AdMediation::ShowBanner(kBanner);
    Seconds(1.0f);
    AdMediation::Network().Click(kBanner);
    // The click is answered through a callback too and needs a step. Hiding, below, changes
    // visibility within the call and is checked without one.
    Seconds(0.2f);
    EXPECT_EQ(log.lines, (Calls{"loaded", "revenuePaid", "clicked"}));
    EXPECT_TRUE(AdMediation::Network().IsBannerVisible(kBanner));
    AdMediation::HideBanner(kBanner);
    EXPECT_FALSE(AdMediation::Network().IsBannerVisible(kBanner));
}

// failLoadsWith is the setting as written, a code's name or its number; expected is the name that
// the callback must report.
struct LoadFailure {
    const char* name;
    const char* failLoadsWith;
    NetworkReachability reachability;
    const char* expected;
};

class LoadFailureTest : public AdMediationTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(LoadFailureTest, ReportsTheCodeByName) {
    const LoadFailure& failure = GetParam();
    Settings().ads.failLoadsWith = failure.failLoadsWith;
    Application::SetInternetReachability(failure.reachability);
    log.ListenRewarded();
    log.ListenInterstitial();
    log.ListenBanner();
    AdMediation::LoadRewardedAd(kRewarded);
    AdMediation::LoadInterstitial(kInterstitial);
    AdMediation::CreateBanner(kBanner, BannerPosition::BottomCenter);
    Seconds(1.0f);
    const std::string line = std::string("loadFailed:") + failure.expected;
    // The three formats fail with the same text, so this proves that each one answered but not
    // which came first.
    EXPECT_EQ(log.lines, (Calls{line, line, line}));
    EXPECT_FALSE(AdMediation::IsRewardedAdReady(kRewarded));
}

// "3" is a code with a name and is reported as NetworkTimeout; "77" has none and comes back as its
// digits. The last row fails through the reachability alone.
INSTANTIATE_TEST_SUITE_P(
    Codes, LoadFailureTest,
    ::testing::Values(
        LoadFailure{"NamedCode", "NoFill", NetworkReachability::ReachableViaLocalAreaNetwork, "NoFill"},
        LoadFailure{"NumberOfANamedCode", "3", NetworkReachability::ReachableViaLocalAreaNetwork,
                    "NetworkTimeout"},
        LoadFailure{"UnnamedCodeIsItsNumber", "77", NetworkReachability::ReachableViaLocalAreaNetwork, "77"},
        LoadFailure{"NoInternet", "", NetworkReachability::NotReachable, "NoNetwork"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdMediationTest, AFailedLoadCanBeRetriedOnceTheFailureStops) {
    Settings().ads.failLoadsWith = "NoFill";
    AdMediation::LoadRewardedAd(kRewarded);
    Seconds(1.0f);
    Settings().ads.failLoadsWith.clear();
    AdMediation::LoadRewardedAd(kRewarded);
    Seconds(1.0f);
    EXPECT_TRUE(AdMediation::IsRewardedAdReady(kRewarded));
    // The count includes the failed request as well as the one that filled.
    EXPECT_EQ(AdMediation::Network().LoadRequests(kRewarded), 2);
}

TEST_F(AdMediationTest, ShowFailuresAreNamed) {
    log.ListenRewarded();
    log.ListenInterstitial();
    AdMediation::ShowRewardedAd(kRewarded);  // nothing loaded
    Engine::Step();
    EXPECT_EQ(log.lines, Calls{"displayFailed:NotReady"});

    log.lines.clear();
    AdMediation::LoadRewardedAd(kRewarded);
    AdMediation::LoadInterstitial(kInterstitial);
    Seconds(1.0f);
    // Drops the two "loaded" lines, so the next comparison holds only what the shows cause.
    log.lines.clear();
    AdMediation::ShowRewardedAd(kRewarded);
    AdMediation::ShowInterstitial(kInterstitial);  // one full-screen ad at a time
    Engine::Step();
    EXPECT_EQ(log.lines, (Calls{"displayed", "revenuePaid", "displayFailed:AlreadyShowing"}));
    // A show refused because another ad is up does not use up the loaded ad. The forced display
    // failure further down does.
    EXPECT_TRUE(AdMediation::IsInterstitialReady(kInterstitial));

    // Lets the 5 s rewarded ad finish; otherwise the next show would be refused as AlreadyShowing
    // and never reach the forced failure.
    Seconds(6.0f);
    log.lines.clear();
    Settings().ads.failDisplaysWith = "DisplayFailed";
    AdMediation::ShowInterstitial(kInterstitial);
    Engine::Step();
    EXPECT_EQ(log.lines, Calls{"displayFailed:DisplayFailed"});
    EXPECT_FALSE(AdMediation::IsInterstitialReady(kInterstitial));
}

TEST_F(AdMediationTest, OneUnitIdServesOneFormat) {
    log.ListenInterstitial();
    AdMediation::LoadRewardedAd(kRewarded);
    // The rewarded load came first and holds the id, so only this second request fails. The log
    // listens to interstitials alone, which is why the rewarded "loaded" is missing from the
    // lines.
    AdMediation::LoadInterstitial(kRewarded);
    Seconds(1.0f);
    EXPECT_EQ(log.lines, Calls{"loadFailed:InvalidAdUnit"});
    EXPECT_TRUE(AdMediation::IsRewardedAdReady(kRewarded));
}

// Uses no fixture, because the fixture's SetUp has already given a key and initialised the SDK.
// The engine is therefore started and shut down by hand.
TEST(AdMediationSdk, RefusesAnEmptyKeyAndLoadsOnlyOnceInitialised) {
    engine::testing::RegisterTestSystems();
    Engine::Initialize();
    LogCapture capture;
    AdLog log;
    log.ListenRewarded();
    AdMediation::SetSdkKey("");
    AdMediation::InitializeSdk();
    EXPECT_FALSE(AdMediation::IsInitialized());
    EXPECT_TRUE(capture.Contains("Ad mediation: the SDK key is empty; the SDK stays uninitialised"));
    // A load before initialisation is not swallowed: it answers with an error on the next step,
    // like other failed loads.
    AdMediation::LoadRewardedAd(kRewarded);
    Engine::Step();
    EXPECT_EQ(log.lines, Calls{"loadFailed:NotInitialized"});
    EXPECT_FALSE(AdMediation::GetSdkConfiguration().isInitialized);

    AdMediation::SetSdkKey("key");
    AdMediation::InitializeSdk();
    AdMediation::InitializeSdk();  // each placement initialises; a repeat is harmless
    EXPECT_TRUE(AdMediation::GetSdkConfiguration().isInitialized);
    Engine::Shutdown();
    EXPECT_FALSE(AdMediation::IsInitialized());
}

// Screens that record what they were asked to show and let the test end the ad.
struct FakeScreens : IServiceScreens {
    std::vector<FullscreenAdView> ads;
    // A balance, not a total: each show adds one and each hide takes one away.
    int banners = 0;
    int permissionPrompts = 0;
    int reviewDialogs = 0;
    void ShowFullscreenAd(const FullscreenAdView& view) override { ads.push_back(view); }
    void ShowBanner(const std::string&, BannerPosition, Color) override { ++banners; }
    void HideBanner(const std::string&) override { --banners; }
    void AskNotificationPermission() override { ++permissionPrompts; }
    void ShowReviewDialog() override { ++reviewDialogs; }
};

TEST_F(AdMediationTest, WithScreensThePersonDecidesHowTheAdEnds) {
    FakeScreens screens;
    ServicesSystem::Get().SetScreens(&screens);
    Settings().ads.headlessPolicy = "fail";  // not asked when a person is there
    LoadRewarded();
    log.ListenRewarded();
    AdMediation::ShowRewardedAd(kRewarded);
    // Six times the ad's length passes and the ad is still open, since with screens attached only
    // FinishFullscreen ends it.
    Seconds(30.0f);
    ASSERT_EQ(screens.ads.size(), 1u);
    EXPECT_TRUE(screens.ads[0].rewarded);
    EXPECT_FLOAT_EQ(screens.ads[0].adSeconds, 5.0f);
    EXPECT_FLOAT_EQ(screens.ads[0].skippableAfterSeconds, 3.0f);
    EXPECT_EQ(log.lines, (Calls{"displayed", "revenuePaid"}));

    // Passing true earns the reward. The log stays at two lines until the step below delivers
    // "reward" and "hidden".
    AdMediation::Network().FinishFullscreen(true);
    EXPECT_EQ(log.lines.size(), 2u);
    Engine::Step();
    EXPECT_EQ(log.lines, (Calls{"displayed", "revenuePaid", "reward:rewardx1", "hidden"}));

    AdMediation::CreateBanner(kBanner, BannerPosition::BottomCenter);
    AdMediation::ShowBanner(kBanner);
    // The screens are told within the call itself, so no step is needed here, unlike for
    // callbacks.
    EXPECT_EQ(screens.banners, 1);
}

}  // namespace
}  // namespace engine
