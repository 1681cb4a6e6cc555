/*
 * Checks what a game start does to the stored player record and to the analytics. Tests that need
 * the whole path call Boot() and step until the first level is active; the others call
 * StarGameEvent() directly, so no level runs and changes the record. Records are compared as exact
 * JSON text or read back through FileHandler, and the events come from the client installed at
 * that moment.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "FlowTest.h"
#include "engine/core/SceneManager.h"
#include "engine/render/QualitySettings.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameScenes.h"
#include "game/flow/IAnalytics.h"
#include "game/flow/PlayerData.h"

namespace flowtest {
namespace {

using ::testing::ElementsAre;

// Compared character by character, so a new, renamed or reordered field in the record has to be
// changed here and in kFirstLevelRecord. The level 2 is a build index: the start and loading
// scenes take 0 and 1.
constexpr const char* kFirstRunRecord =
    R"({"playerCurrancy":0,"CameraLookSensitivity":0.0,"isVibrateEnable":true,"isSoundEnable":true,)"
    R"("slectedWeopenIndex":0,"currentGameLevel":2,"isReviwed":false,"gamestartCount":1,)"
    R"("shadowQuality":2})";
// The same once the first level has started: its touch look has stored the default sensitivity.
constexpr const char* kFirstLevelRecord =
    R"({"playerCurrancy":0,"CameraLookSensitivity":0.5,"isVibrateEnable":true,"isSoundEnable":true,)"
    R"("slectedWeopenIndex":0,"currentGameLevel":2,"isReviwed":false,"gamestartCount":1,)"
    R"("shadowQuality":2})";

// Builds the event expected for a given start count; GameStart(3) carries the text
// "{gameStartcount: 3}".
RecordingAnalytics::Event GameStart(int count) {
    return {"game_start", "{gameStartcount: " + std::to_string(count) + "}"};
}

class StartSceneTest : public FlowTest {
protected:
    void Boot() {
        RegisterGameScenes();
        engine::SceneManager::LoadSceneImmediate(GameScenes::kStartScene);
    }
    void StoreRecord(const PlayerData& record) {
        ASSERT_TRUE(FileHandler::SaveToJSON(record, FileHandler::PlayerDataSaveFileName));
        // On disk before the test goes on: a fault injected next must hit the boot's save, not this one.
        ASSERT_TRUE(FileHandler::Flush());
    }
};

TEST_F(StartSceneTest, FirstRunCreatesTheRecordReportsOneStartAndPlaysTheFirstLevel) {
    Boot();
    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Level1");
    EXPECT_EQ(Read("PlayerData.json"), kFirstLevelRecord);
    EXPECT_THAT(analytics.Events(), ElementsAre(GameStart(1)));
    EXPECT_EQ(Read("analytics.log"), "{\"event\":\"game_start\",\"parameters\":\"{gameStartcount: 1}\"}\n");
    EXPECT_TRUE(StartScene::isGameStart);
    EXPECT_TRUE(log.Contains("100%"));
    // The level's name is looked for in the log after one more frame, not at the moment the scene
    // becomes active.
    engine::Engine::Step();
    EXPECT_TRUE(log.Contains("Level1"));
}

TEST_F(StartSceneTest, ALaterStartCountsOnFromTheRecordAndKeepsItsOtherFields) {
    PlayerData stored;
    stored.gamestartCount = 2;
    stored.playerCurrancy = 75;
    stored.currentGameLevel = 3;
    stored.isSoundEnable = false;
    StoreRecord(stored);
    StartScene::StarGameEvent();
    EXPECT_THAT(analytics.Events(), ElementsAre(GameStart(3)));
    // Just the count may differ from what was stored, 2 becoming 3, so a start that rewrote the
    // record from defaults would lose the 75 and fail here.
    PlayerData expected = stored;
    expected.gamestartCount = 3;
    EXPECT_EQ(Read("PlayerData.json"), engine::ToJson(expected));
}

TEST_F(StartSceneTest, BootAppliesTheSavedShadowQuality) {
    // Out-of-range values (a hand-edited file) are taken as the nearest quality.
    for (auto [stored, applied] :
         {std::pair{0, engine::ShadowQuality::Off}, std::pair{1, engine::ShadowQuality::Low},
          std::pair{7, engine::ShadowQuality::High}}) {
        PlayerData record;
        record.shadowQuality = stored;
        StoreRecord(record);
        StartScene::StarGameEvent();
        EXPECT_EQ(engine::QualitySettings::Shadows(), applied) << stored;
    }
    // The quality is a global setting that outlasts the record, so it is put back for whatever
    // runs next.
    engine::QualitySettings::SetShadows(engine::ShadowQuality::High);
}

TEST_F(StartSceneTest, ReturningToTheStartSceneInTheSameRunReportsNoSecondStart) {
    Boot();
    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    engine::SceneManager::LoadScene(GameScenes::kStartScene);
    // LoadScene does not switch at once, so the test first waits for the start scene. Without this
    // wait the next line could succeed immediately, because the first level is still the active
    // scene.
    ASSERT_TRUE(StepUntilScene(GameScenes::kStartScene));
    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    EXPECT_THAT(analytics.Events(), ElementsAre(GameStart(1)));
    EXPECT_EQ(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json")->gamestartCount, 1);
}

TEST_F(StartSceneTest, ACorruptRecordIsSetAsideAndTheGameStartsAsOnAFirstRun) {
    // The text is faulty twice over: the count is a string and the closing brace is missing. The
    // .corrupt copy must match it byte for byte, so that nothing the player had is lost.
    Write("PlayerData.json", R"({"playerCurrancy":12,"gamestartCount":"many")");
    Boot();
    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    EXPECT_EQ(Read("PlayerData.json.corrupt"), R"({"playerCurrancy":12,"gamestartCount":"many")");
    EXPECT_EQ(Read("PlayerData.json"), kFirstLevelRecord);
    EXPECT_THAT(analytics.Events(), ElementsAre(GameStart(1)));
    EXPECT_EQ(log.Count("Could not read"), 1);
}

TEST_F(StartSceneTest, AnEmptyOrBraceOnlyRecordCountsAsAFirstRun) {
    for (const char* text : {"", "{}"}) {
        SCOPED_TRACE(text);
        Write("PlayerData.json", text);
        // The recorder gathers events across both rounds; without clearing it, the second round
        // would see two starts instead of one.
        analytics.Clear();
        StartScene::StarGameEvent();
        // No level runs here, so the sensitivity stays at 0.0 and the first-run text applies, not
        // the first-level one.
        EXPECT_EQ(Read("PlayerData.json"), kFirstRunRecord);
        EXPECT_THAT(analytics.Events(), ElementsAre(GameStart(1)));
    }
    EXPECT_FALSE(Has("PlayerData.json.corrupt"));
}

TEST_F(StartSceneTest, TheCountStopsAtTheTopOfItsRange) {
    PlayerData stored;
    // One more start would overflow the signed 32-bit count, so it has to stay at the maximum,
    // both in the event and in the file.
    stored.gamestartCount = std::numeric_limits<int32_t>::max();
    StoreRecord(stored);
    StartScene::StarGameEvent();
    EXPECT_THAT(analytics.Events(), ElementsAre(GameStart(std::numeric_limits<int32_t>::max())));
    EXPECT_EQ(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json")->gamestartCount,
              std::numeric_limits<int32_t>::max());
}

// Keeps events in memory only, so the one injected write fault reaches the record's save.
struct MemoryAnalytics : IAnalytics {
    std::vector<RecordingAnalytics::Event> events;
    void LogEvent(std::string_view name, std::string_view parameterText) override {
        // The views are copied into strings, since the caller's text need not outlive the call.
        events.push_back({std::string(name), std::string(parameterText)});
    }
    void SendBuffered() override {}
};

TEST_F(StartSceneTest, ASaveThatFailsHalfWayKeepsTheOldRecordAndTheBootGoesOn) {
    MemoryAnalytics memory;
    GameAnalytics::SetClient(&memory);
    PlayerData stored;
    stored.gamestartCount = 4;
    stored.playerCurrancy = 900;
    StoreRecord(stored);
    // Set after StoreRecord has flushed and before Boot, so the fault meets the save of the raised
    // count.
    engine::SafeFile::SetFaultForTesting(engine::WriteStage::WriteHalf);
    Boot();
    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    // The failed count was not saved; the level's touch look saved its sensitivity afterwards.
    stored.CameraLookSensitivity = 0.5f;
    EXPECT_EQ(Read("PlayerData.json"), engine::ToJson(stored));
    // The half-written save must leave no temporary file behind, and the memory client writes no
    // analytics.log.
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json"));
    EXPECT_EQ(log.Count("Could not save"), 1);
    // The start is reported as number 5 although that count never reached the disk, where the
    // record still says 4.
    EXPECT_THAT(memory.events, ElementsAre(GameStart(5)));
}

}  // namespace
}  // namespace flowtest
