#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "FlowTest.h"
#include "engine/core/SceneManager.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameScenes.h"
#include "game/flow/IAnalytics.h"
#include "game/flow/PlayerData.h"

namespace flowtest {
namespace {

using ::testing::ElementsAre;

constexpr const char* kFirstRunRecord =
    R"({"playerCurrancy":0,"CameraLookSensitivity":0.0,"isVibrateEnable":true,"isSoundEnable":true,)"
    R"("slectedWeopenIndex":0,"currentGameLevel":2,"isReviwed":false,"gamestartCount":1})";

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
    }
};

TEST_F(StartSceneTest, FirstRunCreatesTheRecordReportsOneStartAndPlaysTheFirstLevel) {
    Boot();
    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Level1");
    EXPECT_EQ(Read("PlayerData.json"), kFirstRunRecord);
    EXPECT_THAT(analytics.Events(), ElementsAre(GameStart(1)));
    EXPECT_EQ(Read("analytics.log"), "{\"event\":\"game_start\",\"parameters\":\"{gameStartcount: 1}\"}\n");
    EXPECT_TRUE(StartScene::isGameStart);
    EXPECT_TRUE(log.Contains("100%"));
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
    PlayerData expected = stored;
    expected.gamestartCount = 3;
    EXPECT_EQ(Read("PlayerData.json"), engine::ToJson(expected));
}

TEST_F(StartSceneTest, ReturningToTheStartSceneInTheSameRunReportsNoSecondStart) {
    Boot();
    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    engine::SceneManager::LoadScene(GameScenes::kStartScene);
    ASSERT_TRUE(StepUntilScene(GameScenes::kStartScene));
    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    EXPECT_THAT(analytics.Events(), ElementsAre(GameStart(1)));
    EXPECT_EQ(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json")->gamestartCount, 1);
}

TEST_F(StartSceneTest, ACorruptRecordIsSetAsideAndTheGameStartsAsOnAFirstRun) {
    Write("PlayerData.json", R"({"playerCurrancy":12,"gamestartCount":"many")");
    Boot();
    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    EXPECT_EQ(Read("PlayerData.json.corrupt"), R"({"playerCurrancy":12,"gamestartCount":"many")");
    EXPECT_EQ(Read("PlayerData.json"), kFirstRunRecord);
    EXPECT_THAT(analytics.Events(), ElementsAre(GameStart(1)));
    EXPECT_EQ(log.Count("Could not read"), 1);
}

TEST_F(StartSceneTest, AnEmptyOrBraceOnlyRecordCountsAsAFirstRun) {
    for (const char* text : {"", "{}"}) {
        SCOPED_TRACE(text);
        Write("PlayerData.json", text);
        analytics.Clear();
        StartScene::StarGameEvent();
        EXPECT_EQ(Read("PlayerData.json"), kFirstRunRecord);
        EXPECT_THAT(analytics.Events(), ElementsAre(GameStart(1)));
    }
    EXPECT_FALSE(Has("PlayerData.json.corrupt"));
}

TEST_F(StartSceneTest, TheCountStopsAtTheTopOfItsRange) {
    PlayerData stored;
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
        events.push_back({std::string(name), std::string(parameterText)});
    }
};

TEST_F(StartSceneTest, ASaveThatFailsHalfWayKeepsTheOldRecordAndTheBootGoesOn) {
    MemoryAnalytics memory;
    GameAnalytics::SetClient(&memory);
    PlayerData stored;
    stored.gamestartCount = 4;
    stored.playerCurrancy = 900;
    StoreRecord(stored);
    const std::string before = Read("PlayerData.json");
    engine::SafeFile::SetFaultForTesting(engine::WriteStage::WriteHalf);
    Boot();
    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    EXPECT_EQ(Read("PlayerData.json"), before);
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json"));
    EXPECT_EQ(log.Count("Could not save"), 1);
    EXPECT_THAT(memory.events, ElementsAre(GameStart(5)));
}

}  // namespace
}  // namespace flowtest
