/*
 * Plays whole levels from the start tap to the closing scene and checks the route manager against
 * its stops, zombies, panels, analytics and stored progress. A walk leads to a stop, the view
 * turns, the stop becomes active and its zombies wake; the last death there starts the next walk
 * or ends the level. Open takes the number of zombies for each stop, so {2, 1} is a route of two
 * stops. Restart and next level store a build index first and then go through the loading scene,
 * which reads it back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RouteTest.h"
#include "engine/core/Application.h"
#include "engine/math/Vector3.h"
#include "game/flow/EndDemo.h"
#include "game/flow/Interstitials.h"
#include "engine/core/Lifetime.h"

namespace flowtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The text is compared exactly, spacing included: level 2 gives "{ Level: 2}".
RecordingAnalytics::Event LevelEvent(const char* name, int level) {
    return {name, "{ Level: " + std::to_string(level) + "}"};
}

// Counts requests in place of a real advertisement. Interstitials is given the address of a local
// object, so the tests set the placement back to nullptr before it goes out of scope.
struct CountingInterstitial : IInterstitialAd {
    int shown = 0;
    void ShowInterstitial() override { ++shown; }
};

TEST_F(RouteTest, TheStartTapReportsTheLevelSwapsThePanelsAndWalksToTheFirstStop) {
    Open({1, 1});
    EXPECT_TRUE(level->startPanel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(level->gameplayPanel->GetGameObject().ActiveSelf());
    Route().StartGame();
    Route().StartGame();  // a second tap cannot restart the walk
    EXPECT_THAT(analytics.Events(), ElementsAre(LevelEvent("level_start", 2)));
    EXPECT_THAT(analytics.Sends(), ElementsAre(1u));
    EXPECT_TRUE(Route().isWalking());
    EXPECT_FALSE(level->look->Enabled());
    // The gun reloads as a walk starts, so this count tells the number of walks; the second tap
    // adds none.
    EXPECT_EQ(gun->reloads, 1);
    EXPECT_EQ(Route().currentPos, Stop(0).GetWaypointPos());
    EXPECT_EQ(level->agent->Destination().x, Stop(0).GetWaypointPos().x);
    // Longer than the 0.3 seconds after which a hidden panel is deactivated, so the start panel is
    // off by now.
    engine::Engine::StepSeconds(0.4f);
    EXPECT_TRUE(level->gameplayPanel->GetGameObject().ActiveSelf());
    EXPECT_EQ(level->gameplayPanel->Alpha(), 1.0f);
    EXPECT_FALSE(level->startPanel->GetGameObject().ActiveSelf());
    const std::vector<std::string> events = GameEventLines();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0], HasSubstr(R"("event":"game_started","level":"2")"));
}

TEST_F(RouteTest, ArrivalEndsTheWalkThenTheLookComesBackTheViewTurnsAndTheStopIsFought) {
    Open({1, 1});
    Route().StartGame();
    const engine::Vector3 start = level->player->Position();
    ASSERT_TRUE(StepUntil([&] { return !Route().isWalking(); }));
    // The body followed the agent; the walk ended within the arrival distance.
    EXPECT_LE(engine::Vector3::Distance(level->player->Position(), Stop(0).GetWaypointPos()),
              Route().stopDistanceToRotate);
    EXPECT_GT(engine::Vector3::Distance(level->player->Position(), start), 2.0f);
    // Arriving is not yet fighting: the look stays off and the stop inactive until the turn below
    // has run.
    EXPECT_FALSE(level->look->Enabled());
    EXPECT_FALSE(Stop(0).IsWaypointActive);
    EXPECT_EQ(Route().currentWaypointIndex, 0);

    // rotateSpeed is used as a duration in seconds; the extra 0.05 steps safely past its end.
    engine::Engine::StepSeconds(Route().rotateSpeed + 0.05f);
    EXPECT_TRUE(level->look->Enabled());
    EXPECT_TRUE(Stop(0).IsWaypointActive);
    // The index moves on when the stop becomes active, so during the fight at stop 0 it already
    // names the next one.
    EXPECT_EQ(Route().currentWaypointIndex, 1);
    // The view needs a second period of the same length before it faces 90 degrees.
    engine::Engine::StepSeconds(Route().rotateSpeed + 0.05f);
    EXPECT_NEAR(level->view->EulerAngles().y, 90.0f, 0.5f);
}

TEST_F(RouteTest, NStopsWalkNTimesAndCompleteTheLevelOnce) {
    for (int stops = 1; stops <= 3; ++stops) {
        SCOPED_TRACE(stops);
        // The client and the event file outlast each pass, so they are emptied here and at the end
        // of the loop; the counts would otherwise include earlier passes.
        analytics.Clear();
        int levelEnds = 0;
        // The event is static while the handler refers to a local of this pass, so it must be
        // unsubscribed before levelEnds goes out of scope.
        engine::EventToken token = PlayerWaypointsManager::onGameLevelEnd.Subscribe([&] { ++levelEnds; });
        Open(std::vector<int>(static_cast<size_t>(stops), 2));
        Route().StartGame();
        for (int i = 0; i < stops; ++i) {
            ASSERT_TRUE(ArriveAndFight(static_cast<size_t>(i)));
            KillAll(static_cast<size_t>(i));
        }
        engine::Engine::StepSeconds(0.5f);
        // The last stop must not start another walk: with three stops the gun reloads three times,
        // not four.
        EXPECT_EQ(gun->reloads, stops);  // one walk per stop, then the end
        EXPECT_EQ(Count("level_complete"), 1u);
        EXPECT_EQ(analytics.Events().back(), LevelEvent("level_complete", 2));
        EXPECT_EQ(levelEnds, 1);
        EXPECT_FALSE(Route().isWalking());
        EXPECT_TRUE(level->endPanel->GetGameObject().ActiveSelf());
        EXPECT_EQ(level->endPanel->Alpha(), 1.0f);
        EXPECT_FALSE(level->gameplayPanel->GetGameObject().ActiveSelf());
        const std::vector<std::string> events = GameEventLines();
        ASSERT_FALSE(events.empty());
        EXPECT_THAT(events.back(),
                    HasSubstr(R"("event":"game_finished","completed":true,"score":0,"level":"2")"));
        PlayerWaypointsManager::onGameLevelEnd.Unsubscribe(token);
        Remove(engine::GameEvents::kFileName);
    }
}

TEST_F(RouteTest, TheLastDeathOfAStopStartsTheNextWalkInTheSameFrame) {
    Open({2, 1});
    Route().StartGame();
    ASSERT_TRUE(ArriveAndFight(0));
    // Longer than the longest wake delay of 1.2 seconds, so both zombies have had time to wake.
    engine::Engine::StepSeconds(1.3f);
    ASSERT_TRUE(level->look->Enabled());
    // No frame is stepped between the two kills and the checks, so the count and the next walk
    // must come out of the Kill call itself. The first death leaves one zombie alive and changes
    // nothing else.
    Zombie(0, 0).Kill();
    EXPECT_FALSE(Route().isWalking());
    EXPECT_EQ(Stop(0).deadZombieCount, 1);
    Zombie(0, 1).Kill();
    EXPECT_TRUE(Route().isWalking());
    EXPECT_FALSE(level->look->Enabled());
    EXPECT_EQ(gun->reloads, 2);
    EXPECT_TRUE(Stop(0).IsWaypointDone);
    EXPECT_FALSE(Stop(0).IsWaypointActive);
    EXPECT_EQ(Route().currentPos, Stop(1).GetWaypointPos());
}

TEST_F(RouteTest, AZombieWakesOnlyOnceItsStopIsReachedAndItsDelayHasPassed) {
    Open({1, 3});
    Route().StartGame();
    ASSERT_TRUE(ArriveAndFight(0));
    // Well past the longest wake delay, yet the zombies of the second stop must sleep on, because
    // their delay does not start before their own stop is active.
    engine::Engine::StepSeconds(3.0f);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Zombie(1, i).Awake()) << "zombie " << i << " of stop 2";
    KillAll(0);
    ASSERT_TRUE(StepUntil([&] { return !Route().isWalking(); }));
    // Stops 0.05 seconds short of the turn's end to show that reaching the stop does not activate
    // it at once.
    engine::Engine::StepSeconds(Route().rotateSpeed - 0.05f);
    ASSERT_FALSE(Stop(1).IsWaypointActive);
    ASSERT_TRUE(ArriveAndFight(1));
    // Each waits its own 0.5 to 1.2 seconds from the moment the stop became active.
    engine::Engine::StepSeconds(0.45f);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Zombie(1, i).Awake()) << "zombie " << i;
    // 0.45 and 0.8 seconds make 1.25, just past the longest delay, while 0.45 alone is below the
    // shortest.
    engine::Engine::StepSeconds(0.8f);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Zombie(1, i).Awake()) << "zombie " << i;
    EXPECT_TRUE(Stop(1).IsZombiesActive);
}

TEST_F(RouteTest, EachStopTellsItsZombiesWhichStopTheyBelongTo) {
    Open({2, 1});
    EXPECT_EQ(Stop(0).zombieCount, 2);
    EXPECT_EQ(Stop(1).zombieCount, 1);
    // Compared by address, so a zombie that refers to some other stop with the same values would
    // fail.
    EXPECT_EQ(Zombie(0, 1).stop.Get(), &Stop(0));
    EXPECT_EQ(Zombie(1, 0).stop.Get(), &Stop(1));
}

TEST_F(RouteTest, RestartStoresThisLevelReportsRestartAndFailAndGoesThroughTheLoadingScene) {
    PlayerData record = *FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName);
    // The currency is the score that the game_finished event reports, so 250 has to turn up there
    // again.
    record.playerCurrancy = 250;
    ASSERT_TRUE(FileHandler::SaveToJSON(record, FileHandler::PlayerDataSaveFileName));
    Register({Level("Level1", {1}), Level("Level2", {1}), Level("Level3", {1})});
    // The levels take the indices 2 to 4, so this is Level3. An index other than the first level's
    // tells a restart of this level from a fallback to level 2.
    OpenBuildIndex(4);
    Route().StartGame();
    // Starting the level has already reported events; both records are emptied so that what
    // follows comes from the restart alone.
    analytics.Clear();
    GameEventLines();
    Remove(engine::GameEvents::kFileName);

    Route().RestartLevel();
    // Storing and reporting happen within the call, before a frame is stepped. The scene itself
    // changes in the next frame.
    EXPECT_EQ(StoredLevel(), 4);
    EXPECT_EQ(LoadingManager::loadSceneIndex, 4);
    EXPECT_THAT(analytics.Events(), ElementsAre(LevelEvent("level_restart", 4), LevelEvent("level_fail", 4)));
    const std::vector<std::string> events = GameEventLines();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0],
                HasSubstr(R"("event":"game_finished","completed":false,"score":250,"level":null)"));
    engine::Engine::Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), GameScenes::kLoadingScene);
    ASSERT_TRUE(StepUntilScene(4));
}

// A double tap on restart or next level: the first tap wins until the scene changes.
struct DoubleTap {
    const char* name;
    bool firstRestarts;
    bool secondRestarts;
};

class DoubleTapTest : public RouteTest, public ::testing::WithParamInterface<DoubleTap> {};

TEST_P(DoubleTapTest, TheSecondTapDoesNothing) {
    CountingInterstitial ads;
    Interstitials::SetPlacement(&ads);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Register({Level("Level1", {1}), Level("Level2", {1})});
    OpenBuildIndex(2);
    const auto tap = [&](bool restart) { restart ? Route().RestartLevel() : Route().LoadNextLevel(); };
    tap(GetParam().firstRestarts);
    // The state after the first tap is kept, so the second can be shown to add no event and store
    // no other level, whichever button it hits.
    const std::vector<RecordingAnalytics::Event> events = analytics.Events();
    const int32_t stored = StoredLevel();
    tap(GetParam().secondRestarts);
    EXPECT_EQ(analytics.Events(), events);
    EXPECT_EQ(StoredLevel(), stored);
    // A restart stores the current index 2 again, and next level stores 3. Either way one
    // advertisement is asked for, but just the restart writes a game event.
    EXPECT_EQ(StoredLevel(), GetParam().firstRestarts ? 2 : 3);
    EXPECT_EQ(ads.shown, 1);
    EXPECT_EQ(GameEventLines().size(), GetParam().firstRestarts ? 1u : 0u);
    Interstitials::SetPlacement(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Taps, DoubleTapTest,
                         ::testing::Values(DoubleTap{"RestartRestart", true, true},
                                           DoubleTap{"RestartNext", true, false},
                                           DoubleTap{"NextRestart", false, true},
                                           DoubleTap{"NextNext", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// shown is the number of advertisements expected on that kind of connection.
struct Reachability {
    const char* name;
    engine::NetworkReachability reachability;
    int shown;
};

class InterstitialTest : public RouteTest, public ::testing::WithParamInterface<Reachability> {};

TEST_P(InterstitialTest, IsAskedForOnlyWhenTheInternetIsReachableAndTheLevelChangesEitherWay) {
    CountingInterstitial ads;
    Interstitials::SetPlacement(&ads);
    engine::Application::SetInternetReachability(GetParam().reachability);
    Register({Level("Level1", {1}), Level("Level2", {1})});
    OpenBuildIndex(2);
    Route().LoadNextLevel();
    EXPECT_EQ(ads.shown, GetParam().shown);
    // The level is stored and loaded on every connection, so a missing network must not hold the
    // player back.
    EXPECT_EQ(StoredLevel(), 3);
    EXPECT_TRUE(StepUntilScene(3));
    Interstitials::SetPlacement(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Networks, InterstitialTest,
    ::testing::Values(
        Reachability{"None", engine::NetworkReachability::NotReachable, 0},
        Reachability{"MobileData", engine::NetworkReachability::ReachableViaCarrierDataNetwork, 1},
        Reachability{"LocalNetwork", engine::NetworkReachability::ReachableViaLocalAreaNetwork, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouteTest, AfterTheLastLevelComesTheClosingSceneWhoseRestartStoresTheFirstLevel) {
    Register({Level("Level1", {1}), Level("Level2", {1})});
    OpenBuildIndex(3);
    Route().LoadNextLevel();
    // Two levels take 2 and 3, so next level stores 4, the closing scene, which the loading scene
    // accepts as a target.
    EXPECT_EQ(StoredLevel(), 4);
    ASSERT_TRUE(StepUntilScene(4));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), GameScenes::kClosingSceneName);
    auto* closing = engine::FindFirstObjectByType<EndDemo>();
    ASSERT_NE(closing, nullptr);
    // The panel is still invisible at 4.9 seconds and must be fully shown at 8.1, so its wait and
    // its fade both lie within that time.
    engine::Engine::StepSeconds(4.9f);
    EXPECT_EQ(closing->endPanel->Alpha(), 0.0f);
    engine::Engine::StepSeconds(3.2f);
    EXPECT_EQ(closing->endPanel->Alpha(), 1.0f);
    closing->Restart();
    // Storing the first level matters because the record still names the closing scene; loading
    // from it unchanged would lead straight back here.
    EXPECT_EQ(StoredLevel(), 2);
    EXPECT_EQ(LoadingManager::loadSceneIndex, 2);
    ASSERT_TRUE(StepUntilScene(2));
}

TEST_F(RouteTest, ALevelWithAStopWithoutZombiesIsRefusedNamingTheStop) {
    Register({Level("Level1", {2, 0, 1})});
    engine::SceneManager::LoadSceneImmediate(2);
    // A refused level is not built in part: no level is handed to the fixture and the scene has no
    // route manager.
    EXPECT_FALSE(level.has_value());
    EXPECT_EQ(engine::FindFirstObjectByType<PlayerWaypointsManager>(), nullptr);
    // Stops are counted from 1 in the message, so the empty entry at position 1 of the list is
    // stop 2.
    EXPECT_EQ(log.Count("level \"Level1\": stop 2 has no zombies"), 1);
    EXPECT_EQ(Level("Level2", {}).Problem(), "level \"Level2\" has no stops");
    // An empty text means that the level can be built.
    EXPECT_EQ(Level("Level3", {1, 3}).Problem(), "");
}

TEST_F(RouteTest, TheSettingsPanelOpensOverTheInGamePanelAndReturnsToIt) {
    Open({1});
    Route().StartGame();
    engine::Engine::StepSeconds(0.5f);
    UINavigationManager& panels = *level->panels;
    // The argument is the panel to come back to, and it stays active beneath the settings.
    panels.ShowSettingsPanel(level->gameplayPanel.Get());
    engine::Engine::StepSeconds(0.5f);
    EXPECT_EQ(level->settingsPanel->Alpha(), 1.0f);
    EXPECT_TRUE(level->gameplayPanel->GetGameObject().ActiveSelf());  // left as it was
    panels.HideSettingsPanel();
    engine::Engine::StepSeconds(0.25f);
    EXPECT_EQ(level->settingsPanel->Alpha(), 0.0f);
    EXPECT_TRUE(
        level->settingsPanel->GetGameObject().ActiveSelf());  // deactivated 0.3 s after the fade starts
    // 0.25 and 0.1 seconds make 0.35, past the 0.3 at which the faded panel is switched off.
    engine::Engine::StepSeconds(0.1f);
    EXPECT_FALSE(level->settingsPanel->GetGameObject().ActiveSelf());
    EXPECT_EQ(level->gameplayPanel->Alpha(), 1.0f);
}

TEST_F(RouteTest, APanelShownAgainBeforeItsHideEndsStaysShown) {
    Open({1});
    UINavigationManager& panels = *level->panels;
    engine::Engine::StepSeconds(0.5f);
    // Shown again while faded out and waiting, and shown in the very frame the wait ends.
    for (const float shownAfter : {0.25f, 0.29f}) {
        panels.HidePanel(level->startPanel.Get());
        engine::Engine::StepSeconds(shownAfter);
        panels.ShowPanel(level->startPanel.Get());
        // Waits beyond the moment when the earlier hide would have ended, so a wait that was not
        // called off would switch the panel off here.
        engine::Engine::StepSeconds(0.5f);
        EXPECT_TRUE(level->startPanel->GetGameObject().ActiveSelf()) << shownAfter;
        EXPECT_EQ(level->startPanel->Alpha(), 1.0f) << shownAfter;
    }
    // A hide that nothing interrupts must still work after the two that were called off.
    panels.HidePanel(level->startPanel.Get());
    engine::Engine::StepSeconds(0.35f);
    EXPECT_FALSE(level->startPanel->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace flowtest
