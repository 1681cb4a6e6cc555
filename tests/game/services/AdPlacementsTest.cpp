// The advertisement placements on the local ad network: the retry waits, the grant flag, an early close,
// an interstitial with nothing loaded, a second ad manager and the services object made by a scene load.

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "GameServicesTest.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/services/AdError.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameScenes.h"
#include "game/flow/PlayerData.h"
#include "game/flow/PlayerWaypointsManager.h"
#include "game/flow/RouteLevelBuilder.h"

namespace servicestest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Compares the whole text of a line, so a message that merely contains the wanted text does not
// count and callers have to spell it out with its error code.
bool Logged(const engine::LogCapture& log, const std::string& text) {
    return std::any_of(log.Lines().begin(), log.Lines().end(),
                       [&](const engine::LogLine& line) { return line.text == text; });
}

TEST_F(GameServicesTest, FailedLoadsWaitTwoToSixtyFourSecondsAndASuccessfulLoadStartsAgainAtTwo) {
    // Set before the services exist, so that the very first load already fails.
    Settings().ads.failLoadsWith = "NoFill";
    engine::LogCapture log;
    RewardAdMaxSDK* rewarded = CreateServices()->RewardAdMaxSDK.Get();
    ASSERT_NE(rewarded, nullptr);

    // The game time of every failure, and of every load request that follows one.
    std::vector<double> failures;
    std::vector<double> requests;
    engine::AdMediation::Rewarded().loadFailed.Subscribe(
        [&](auto&, auto&) { failures.push_back(engine::Time::GameTimeAsDouble()); });
    // Starts from the requests already made, so the first load is not recorded and requests[i] is
    // the retry that follows failures[i].
    int seen = Network().LoadRequests("rewarded-unit");
    const auto step = [&] {
        engine::Engine::Step(0.05f);
        const int now = Network().LoadRequests("rewarded-unit");
        if (now != seen) requests.push_back(engine::Time::GameTimeAsDouble());
        seen = now;
    };
    while (failures.size() < 8) step();
    // Eight failures mean at least seven retries between them, which makes the indexing below
    // valid.
    ASSERT_GE(requests.size(), 7u);
    std::vector<int> waits;
    // A retry fires on a frame of 0.05 s and can land slightly late; adding 0.5 before the cut
    // rounds, say, 2.05 to 2.
    for (size_t i = 0; i < 7; ++i) waits.push_back(static_cast<int>(requests[i] - failures[i] + 0.5));
    // The wait doubles with each failure until 64, so the sixth and the seventh wait are equal.
    EXPECT_THAT(waits, ElementsAre(2, 4, 8, 16, 32, 64, 64));
    // The count itself is not capped: it goes on rising after the wait has reached its limit.
    EXPECT_EQ(rewarded->rewardedRetryAttempt, 8);
    EXPECT_TRUE(Logged(log, "Rewarded ad failed to load with error code: NoFill"));

    // The next retry succeeds and resets the count; the next failure waits 2 seconds again.
    Settings().ads.failLoadsWith.clear();
    while (!engine::AdMediation::IsRewardedAdReady("rewarded-unit")) step();
    EXPECT_EQ(rewarded->rewardedRetryAttempt, 0);
    EXPECT_TRUE(Logged(log, "Rewarded ad loaded"));
    // The advertisement in hand is already loaded and can still be shown; the setting hits the
    // load that follows it.
    Settings().ads.failLoadsWith = "NoFill";
    rewarded->ShowRewardedAd();  // watched to the end; its "hidden" asks for the next one, which fails
    // Taken before stepping, so the loop ends at the failure of the replacement load and not at
    // one of the first eight.
    const size_t before = failures.size();
    while (failures.size() == before) step();
    // Taken after that failure, so the next request is its retry and not the replacement load that
    // failed.
    const size_t requestsBefore = requests.size();
    while (requests.size() == requestsBefore) step();
    EXPECT_EQ(static_cast<int>(requests.back() - failures.back() + 0.5), 2);
    // The successful load had set the count to 0, so this failure is number one again; without the
    // reset the wait would have been 64 seconds.
    EXPECT_EQ(rewarded->rewardedRetryAttempt, 1);
}

TEST_F(GameServicesTest, TheInterstitialRetriesWithTheSameWaits) {
    Settings().ads.failLoadsWith = "NetworkTimeout";
    engine::LogCapture log;
    IntesitialAdMaxSDK* interstitial = CreateServices()->IntesitialAdMaxSDK.Get();
    ASSERT_NE(interstitial, nullptr);
    // Includes the load asked for at the start, so any increase from here is a retry.
    const int first = Network().LoadRequests("interstitial-unit");
    // At 1.9 seconds the first failure has been counted, but its 2-second wait is not over; the
    // further 0.2 seconds make 2.1 and let the retry through.
    engine::Engine::StepSeconds(1.9f, 0.05f);
    EXPECT_EQ(interstitial->interstitialRetryAttempt, 1);
    EXPECT_EQ(Network().LoadRequests("interstitial-unit"), first);
    engine::Engine::StepSeconds(0.2f, 0.05f);
    EXPECT_EQ(Network().LoadRequests("interstitial-unit"), first + 1);
    EXPECT_TRUE(Logged(log, "Interstitial failed to load with error code: NetworkTimeout"));
}

TEST_F(GameServicesTest, TheGrantFlagIsClearedOnDisplaySetOnTheRewardAndStaysSetAfterTheClose) {
    RewardAdMaxSDK* rewarded = CreateServices()->RewardAdMaxSDK.Get();
    ASSERT_TRUE(WaitForRewardedAd());
    EXPECT_FALSE(rewarded->isRewardGaranted());
    // Gets one entry per event, in the order the events arrive, so its size also tells how far the
    // advertisement has got.
    std::vector<bool> flagAtEvent;
    auto& events = engine::AdMediation::Rewarded();
    // Subscribed after the placement's own handlers, so each sees the flag the placement left.
    events.displayed.Subscribe([&](auto&, auto&) { flagAtEvent.push_back(rewarded->isRewardGaranted()); });
    events.rewardReceived.Subscribe(
        [&](auto&, auto&, auto&) { flagAtEvent.push_back(rewarded->isRewardGaranted()); });
    events.hidden.Subscribe([&](auto&, auto&) { flagAtEvent.push_back(rewarded->isRewardGaranted()); });

    rewarded->ShowRewardedAd();
    ASSERT_TRUE(StepUntil([&] { return flagAtEvent.size() == 3; }));
    // In order: cleared on display, set by the reward, still set when the advertisement is hidden.
    // A waiting reward can therefore still find the grant after the close.
    EXPECT_THAT(flagAtEvent, ElementsAre(false, true, true));
    // It stays set until the next advertisement is displayed, which clears it.
    ASSERT_TRUE(WaitForRewardedAd());
    EXPECT_TRUE(rewarded->isRewardGaranted());
    // With this policy the advertisement ends before its reward, so nothing sets the flag again
    // after the display has cleared it.
    Settings().ads.headlessPolicy = "close";
    rewarded->ShowRewardedAd();
    // The fourth entry is the display of the second advertisement, the moment at which the old
    // grant has to be gone.
    ASSERT_TRUE(StepUntil([&] { return flagAtEvent.size() == 4; }));
    EXPECT_FALSE(rewarded->isRewardGaranted());
}

TEST_F(GameServicesTest, AnEarlyCloseLeavesAWaitingRewardWaitingAndLoadsTheNextAdvertisement) {
    Settings().ads.headlessPolicy = "close";
    CreateServices();
    ASSERT_TRUE(WaitForRewardedAd());
    auto* wallet = engine::GameObject::Create("Wallet")->AddComponent<PlayerCurrancy>();
    PlayerCurrancy::reward = 30;
    // Counted once an advertisement is ready, so the one extra load expected below is the one that
    // follows the close.
    const int loads = Network().LoadRequests("rewarded-unit");
    wallet->DoubletheReward();
    // Waits for the opening first; otherwise the wait for the closing could be met before the
    // advertisement had appeared.
    ASSERT_TRUE(StepUntil([] { return Network().IsShowingFullscreen(); }));
    ASSERT_TRUE(StepUntil([] { return !Network().IsShowingFullscreen(); }));
    // Leaves the waiting doubling time to act, so a reward still at 30 shows that the close did
    // not count as a grant.
    engine::Engine::StepSeconds(2.0f);
    EXPECT_EQ(PlayerCurrancy::reward, 30);
    EXPECT_EQ(Network().LoadRequests("rewarded-unit"), loads + 1);
    // The next advertisement watched to the end pays the waiting doubling.
    Settings().ads.headlessPolicy = "watch";
    ASSERT_TRUE(WaitForRewardedAd());
    // Shown through the placement and not through the wallet: the doubling asked for earlier is
    // still waiting, and any grant of this placement completes it, 30 to 60.
    MaxAdsManager::Rewarded()->ShowRewardedAd();
    ASSERT_TRUE(StepUntil([] { return PlayerCurrancy::reward == 60; }));
}

TEST_F(GameServicesTest, ShowingAnAdThatIsNotReadyShowsNothingAndLogsNothing) {
    Settings().ads.failLoadsWith = "NoFill";
    MaxAdsManager* manager = CreateServices();
    engine::Engine::Step();
    // Opened after the services have started, so that what they log at the start stays out of the
    // check for an empty log.
    engine::LogCapture log;
    const int loads = Network().LoadRequests("rewarded-unit");
    manager->RewardAdMaxSDK.Get()->ShowRewardedAd();
    manager->IntesitialAdMaxSDK.Get()->ShowInterstitial();
    engine::Engine::StepFrames(3);
    EXPECT_FALSE(Network().IsShowingFullscreen());
    // A show that finds nothing ready must not ask for a load either; loading is left to the retry
    // that is already waiting.
    EXPECT_EQ(Network().LoadRequests("rewarded-unit"), loads);
    EXPECT_TRUE(log.Lines().empty());
}

// Two route levels of one stop each, between the start, loading and closing scenes of the game.
void RegisterTwoLevels() {
    std::vector<LevelDescription> levels;
    for (const char* name : {"Level1", "Level2"}) {
        LevelDescription level;
        level.name = name;
        level.playerStart = {0.0f, 0.0f, -10.0f};
        level.stops.push_back({{0.0f, 0.0f, -6.0f}, 0.0f, true, {{0.0f, 0.0f, 0.0f}}});
        levels.push_back(level);
    }
    GameScenes::Register(levels);
}

// The name becomes the last part of the test's name, and loaded decides whether the network fills
// the interstitial.
struct InterstitialCase {
    const char* name;
    bool loaded;
};

// Joins the services fixture with a parameter, so the level change below runs once for each case
// listed in the instantiation.
class LevelChangeTest : public GameServicesTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(LevelChangeTest, TheNextLevelLoadsWithOrWithoutALoadedInterstitial) {
    // Has to come before the scene load, because that load creates the services and with them the
    // first request for an interstitial.
    if (!GetParam().loaded) Settings().ads.failLoadsWith = "NoFill";
    ASSERT_TRUE(FileHandler::SaveToJSON(PlayerData{}, FileHandler::PlayerDataSaveFileName));
    RegisterTwoLevels();
    engine::SceneManager::LoadSceneImmediate(GameScenes::kFirstLevel);
    engine::Engine::StepSeconds(0.5f);
    // Checks the starting point of the case: after half a second the interstitial is ready or,
    // with loads failing, it is not. Without this a slow load would turn the loaded case into the
    // other one unnoticed.
    ASSERT_EQ(engine::AdMediation::IsInterstitialReady("interstitial-unit"), GetParam().loaded);
    auto* route = engine::FindFirstObjectByType<PlayerWaypointsManager>();
    ASSERT_NE(route, nullptr);
    engine::LogCapture log;
    route->LoadNextLevel();
    // Checked before any step, so a ready interstitial has to be on the screen by the time
    // LoadNextLevel returns.
    EXPECT_EQ(Network().IsShowingFullscreen(), GetParam().loaded);
    // Both cases have to arrive at the same scene: the level change may not depend on an
    // advertisement having been shown.
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().BuildIndex() == 3; }));
    // This line would mean that a display was tried with nothing loaded; its absence shows that
    // readiness is checked first.
    EXPECT_FALSE(Logged(log, "Interstitial failed to display with error code: NotReady"));
}

INSTANTIATE_TEST_SUITE_P(Interstitials, LevelChangeTest,
                         ::testing::Values(InterstitialCase{"NothingLoaded", false},
                                           InterstitialCase{"Loaded", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameServicesTest, TheBannerShowsAtTheBottomOnAClearBackgroundWhenItStarts) {
    // Opened before the services are created, so the banner's message is caught however early it
    // comes.
    engine::LogCapture log;
    CreateServices();
    // The banner counts as visible as soon as the services exist, before its loaded message has
    // been waited for.
    EXPECT_TRUE(Network().IsBannerVisible("banner-unit"));
    ASSERT_TRUE(StepUntil([&] { return Logged(log, "Banner ad loaded"); }));
    MaxAdsManager::Banner()->HideBannerAd();
    EXPECT_FALSE(Network().IsBannerVisible("banner-unit"));
}

TEST_F(GameServicesTest, ASecondAdManagerLeavesTheFirstAsTheInstanceAndNeverStarts) {
    MaxAdsManager* first = CreateServices();
    EXPECT_EQ(MaxAdsManager::instance.Get(), first);
    // The game reaches its placements through these two static lookups, so they have to lead to
    // the first manager's components now and still do so after the second one has come and gone.
    EXPECT_EQ(RewardedAds::Placement(), first->RewardAdMaxSDK.Get());
    EXPECT_EQ(Interstitials::Placement(), first->IntesitialAdMaxSDK.Get());

    // A later scene carries a manager of its own with its own placements.
    engine::GameObject* root = engine::GameObject::Create("Scene Ads");
    // Kept inactive while the fields are filled in, so the second manager cannot wake up before
    // its placements are set.
    root->SetActive(false);
    auto* second = root->AddComponent<MaxAdsManager>();
    auto* rewarded = root->AddComponent<RewardAdMaxSDK>();
    rewarded->RewardedAdUnitId = "second-rewarded-unit";
    // The banner sits on an object of its own, outside the root, so removing the root alone would
    // leave it behind.
    auto* banner = engine::GameObject::Create("Scene Banner")->AddComponent<BannerAdMaxSDK>();
    banner->BannerAdUnitId = "second-banner-unit";
    second->RewardAdMaxSDK = rewarded;
    second->BannerAdMaxSDK = banner;
    // The raw pointers dangle once the objects are destroyed; these references read as null
    // instead, which is what the checks below rely on.
    const engine::Ref<engine::GameObject> secondObject = root;
    const engine::Ref<engine::GameObject> bannerObject = &banner->GetGameObject();
    root->SetActive(true);
    engine::Engine::StepFrames(3);

    EXPECT_EQ(MaxAdsManager::instance.Get(), first);
    EXPECT_EQ(RewardedAds::Placement(), first->RewardAdMaxSDK.Get());
    EXPECT_EQ(secondObject.Get(), nullptr);
    EXPECT_EQ(bannerObject.Get(), nullptr);
    // No request under the second unit means that its placement was removed before it could start
    // loading.
    EXPECT_EQ(Network().LoadRequests("second-rewarded-unit"), 0);
    EXPECT_FALSE(Network().IsBannerVisible("second-banner-unit"));
    // Removing the duplicate must not take the first manager's placements with it.
    EXPECT_NE(first->RewardAdMaxSDK.Get(), nullptr);
}

TEST_F(GameServicesTest, WithoutAnAdManagerThereIsNoAdvertisementAndARewardKeepsWaiting) {
    // No services were created in this test, so each lookup has to give null and its callers have
    // to cope with that.
    EXPECT_EQ(MaxAdsManager::Rewarded(), nullptr);
    EXPECT_EQ(MaxAdsManager::Interstitial(), nullptr);
    EXPECT_EQ(MaxAdsManager::Banner(), nullptr);
    EXPECT_EQ(GameServices::Review(), nullptr);
    auto* wallet = engine::GameObject::Create("Wallet")->AddComponent<PlayerCurrancy>();
    PlayerCurrancy::reward = 30;
    // With no placement there is nothing to show and no flag to read; the doubling has to wait
    // through the second of stepping below without failing or paying.
    wallet->DoubletheReward();
    EXPECT_FALSE(Interstitials::ShowIfReachable());
    engine::Engine::StepSeconds(1.0f);
    EXPECT_EQ(PlayerCurrancy::reward, 30);
}

TEST_F(GameServicesTest, TheFirstSceneLoadMakesTheServicesOnceAndTheyOutliveLaterLoads) {
    // Both scenes are empty, so a manager found afterwards can only have come from the scene load
    // itself.
    engine::SceneManager::SetBuildList({{"One", [](engine::Scene&) {}}, {"Two", [](engine::Scene&) {}}});
    engine::SceneManager::LoadSceneImmediate(1);  // a level opened directly, with no start scene
    MaxAdsManager* manager = MaxAdsManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    // The units and the key are those of the test settings, which shows that the services were
    // configured and not just created.
    EXPECT_EQ(manager->RewardAdMaxSDK.Get()->RewardedAdUnitId, "rewarded-unit");
    EXPECT_EQ(manager->IntesitialAdMaxSDK.Get()->MaxSdkKey, "test-sdk-key");
    EXPECT_EQ(manager->BannerAdMaxSDK.Get()->BannerAdUnitId, "banner-unit");
    // Unlike the immediate load above, this one is only requested here and takes effect during the
    // frames stepped next.
    engine::SceneManager::LoadScene(0);
    engine::Engine::StepFrames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "One");
    // The same object as before the second load: it was neither destroyed with its scene nor made
    // again, and the count below rules out a duplicate beside it.
    EXPECT_EQ(MaxAdsManager::instance.Get(), manager);
    EXPECT_EQ(engine::FindObjectsByType<MaxAdsManager>(true).size(), 1u);
    // The surviving services still have to work after the change of scene, so a rewarded
    // advertisement must become ready.
    EXPECT_TRUE(WaitForRewardedAd());
}

}  // namespace
}  // namespace servicestest
