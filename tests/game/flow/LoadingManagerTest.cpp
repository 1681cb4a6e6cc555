/*
 * Drives the loading scene from a stored player record to the scene it names, and checks the
 * progress display and the connection panel on the way. The usual path is to save a level in
 * PlayerData.json, enter the loading scene and step frames until another scene is active. The
 * level is a build index: the loading scene is 1, the levels start at 2 and the closing scene
 * follows the last level. The panel tests keep the manager from loading a level, by disabling it
 * or by holding the scene, so that time can pass.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "FlowTest.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/math/TextFormat.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameScenes.h"
#include "game/flow/PlayerData.h"

namespace flowtest {
namespace {

using ::testing::ElementsAre;

// Level1 lands on build index 2, so Levels(3) fills 2 to 4 and the closing scene gets 5.
std::vector<std::string> Levels(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back("Level" + std::to_string(i));
    return names;
}

class LoadingManagerTest : public FlowTest {
protected:
    // A failed assertion here returns from this helper alone; the calling test still runs on,
    // though it is marked as failed.
    void StoreLevel(int32_t level) {
        PlayerData record;
        record.currentGameLevel = level;
        record.gamestartCount = 1;
        ASSERT_TRUE(FileHandler::SaveToJSON(record, FileHandler::PlayerDataSaveFileName));
    }
    // Enters the loading scene as the other scenes do, and lets it load.
    int LoadThroughTheLoadingScene(int levelCount) {
        GameScenes::Register(Levels(levelCount));
        engine::SceneManager::LoadSceneImmediate(GameScenes::kLoadingScene);
        // The limit of 30 frames keeps a stuck load from hanging the test; the loading scene's own
        // index is then returned and fails the caller's comparison.
        for (int i = 0;
             i < 30 && engine::SceneManager::GetActiveScene().BuildIndex() == GameScenes::kLoadingScene; ++i)
            engine::Engine::Step();
        return engine::SceneManager::GetActiveScene().BuildIndex();
    }
    // The percentage lines of the console, as numbers.
    std::vector<int> Percentages() const {
        std::vector<int> out;
        for (const engine::LogLine& line : log.Lines()) {
            int value = 0;
            // The size check drops a lone percent sign, and a line whose remaining text does not
            // parse as a number is skipped, so other console output does no harm.
            if (line.text.size() > 1 && line.text.back() == '%' &&
                engine::ParseInt(std::string_view(line.text).substr(0, line.text.size() - 1), value))
                out.push_back(value);
        }
        return out;
    }
};

TEST_F(LoadingManagerTest, ShownPercentageReachesOneHundredAtNinetyPercentAndNeverPassesIt) {
    struct Case {
        float progress;
        float percent;
    };
    // Progress is scaled by 0.9 and then limited: 0.45 / 0.9 gives 50, while 0.95 would give about
    // 106 and is held at 100. A negative value is held at 0.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.45f, 50.0f}, Case{0.9f, 100.0f}, Case{0.95f, 100.0f},
                          Case{1.0f, 100.0f}, Case{-0.1f, 0.0f}}) {
        SCOPED_TRACE(c.progress);
        EXPECT_FLOAT_EQ(LoadingManager::ProgressPercent(c.progress), c.percent);
    }
}

// Copies the manager's progress text after the routines of each frame, as a label would show it.
struct ProgressProbe : engine::Behaviour {
    // Static because the test reads the texts after the loading scene that holds the probe has
    // been left. It also outlasts the test, so it has to be cleared before use.
    static inline std::vector<std::string> texts;
    void LateUpdate() override {
        if (auto* manager = engine::FindFirstObjectByType<LoadingManager>())
            if (manager->progressText) texts.push_back(manager->progressText->GetText());
    }
};

TEST_F(LoadingManagerTest, ShowsTheProgressEachFrameUpToOneHundredPercent) {
    StoreLevel(2);
    // The list is written out by hand so that the probe can join the loading scene. The order must
    // match GameScenes: Loading at index 1 and Level1 at 2, the level stored above.
    engine::SceneManager::SetBuildList(
        {{"Start", nullptr},
         {"Loading",
          [](engine::Scene& scene) {
              GameScenes::BuildLoadingScene(scene);
              engine::GameObject::Create("Probe")->AddComponent<ProgressProbe>();
          }},
         {"Level1", &GameScenes::BuildPlaceholderLevel},
         {"End", nullptr}});
    ProgressProbe::texts.clear();
    engine::SceneManager::LoadSceneImmediate(GameScenes::kLoadingScene);
    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    const std::vector<std::string>& texts = ProgressProbe::texts;
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Loading ... \n0%");
    EXPECT_EQ(texts.back(), "Loading ... \n100%");
    const std::vector<int> shown = Percentages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // 33 and 67 are the rounded percentages for progress 0.3 and 0.6 (0.3 / 0.9 = 33.3, 0.6 / 0.9
    // = 66.7), so the display must pass through steps between its ends.
    EXPECT_NE(std::find(shown.begin(), shown.end(), 33), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), 67), shown.end());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), 2);
}

// A stored index is accepted from 2 up to levelCount + 2, the closing scene. With two levels that
// is 2 to 4, so a stored 5 falls back to 2 with a warning; with four levels 5 is the last level,
// and with three it would be the closing scene.
struct LevelCase {
    const char* name;
    int levelCount;
    int32_t stored;
    int expected;
    bool warned;
};

class StoredLevel : public LoadingManagerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(StoredLevel, LoadsALevelOrTheClosingSceneAndAnythingElseAsTheFirstLevel) {
    const LevelCase& c = GetParam();
    StoreLevel(c.stored);
    // Reading here also flushes the queued save. The same text is expected after the load, so
    // falling back to the first level must not rewrite the stored index.
    const std::string before = Read("PlayerData.json");
    EXPECT_EQ(LoadThroughTheLoadingScene(c.levelCount), c.expected);
    EXPECT_EQ(LoadingManager::loadSceneIndex, c.expected);
    EXPECT_EQ(log.Count("names no level scene; loading build index 2 instead"), c.warned ? 1 : 0);
    EXPECT_EQ(Read("PlayerData.json"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredLevel,
    ::testing::Values(LevelCase{"FifthWithFiveLevels", 5, 5, 5, false},
                      LevelCase{"FifthWithFourLevels", 4, 5, 5, false},
                      LevelCase{"FifthWithTwoLevels", 2, 5, 2, true}, LevelCase{"FirstLevel", 1, 2, 2, false},
                      LevelCase{"ClosingSceneAfterTheLastLevel", 1, 3, 3, false},
                      LevelCase{"PastTheClosingScene", 1, 4, 2, true},
                      LevelCase{"TheLoadingScene", 3, 1, 2, true}, LevelCase{"TheStartScene", 3, 0, 2, true},
                      LevelCase{"Negative", 3, -7, 2, true},
                      LevelCase{"Largest", 3, std::numeric_limits<int32_t>::max(), 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingManagerTest, TheRecordDecidesOverTheIndexACallerSet) {
    StoreLevel(3);
    // With three levels 4 is a valid index too, so ending in scene 3 can only come from the
    // record.
    LoadingManager::loadSceneIndex = 4;
    EXPECT_EQ(LoadThroughTheLoadingScene(3), 3);
}

TEST_F(LoadingManagerTest, WithNoReadableRecordItCreatesOneAndLoadsTheFirstLevel) {
    const std::string fresh = engine::ToJson(PlayerData{});
    // The word none marks the case with no file at all; the other texts are written as the file's
    // content.
    for (const char* stored : {"", "{}", "{\"currentGameLevel\":", "none"}) {
        SCOPED_TRACE(stored);
        if (std::string_view(stored) != "none") Write("PlayerData.json", stored);
        EXPECT_EQ(LoadThroughTheLoadingScene(3), 2);
        EXPECT_EQ(Read("PlayerData.json"), fresh);
        Remove("PlayerData.json");
    }
    // The log spans all four passes. One of them counts as a read failure, and the others are
    // handled as a missing record without that message.
    EXPECT_EQ(log.Count("Could not read"), 1);
}

TEST_F(LoadingManagerTest, TheConnectionLostPanelShowsAfterFiveSecondsAndFadesInOverTwo) {
    engine::GameObject* root = engine::GameObject::Create("LoadingManager");
    engine::GameObject* panel = engine::GameObject::Create("ConnectionLostPanel", &root->GetTransform());
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    panel->SetActive(false);
    auto* manager = root->AddComponent<LoadingManager>();
    manager->SetEnabled(false);  // no level load: only the panel
    manager->connectionLostPanel = panel;
    manager->connectionLostPanelCanvasGrp = group;

    // The message reaches the manager although it is disabled, so the panel's timing runs without
    // a level load.
    root->SendMessage("ShowConnectionLostPanel");
    engine::Engine::StepSeconds(4.9f);
    EXPECT_FALSE(panel->ActiveSelf());
    engine::Engine::StepSeconds(0.2f);
    EXPECT_TRUE(panel->ActiveSelf());
    // 5.1 seconds have passed, about 0.1 into the fade, so the alpha is still near 0. At 6.1 it is
    // about halfway, and at 7.2 the two seconds are over and it must be exactly 1.
    EXPECT_LT(group->Alpha(), 0.2f);
    engine::Engine::StepSeconds(1.0f);
    EXPECT_GT(group->Alpha(), 0.3f);
    EXPECT_LT(group->Alpha(), 1.0f);
    engine::Engine::StepSeconds(1.1f);
    EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(LoadingManagerTest, QuitGameAsksTheApplicationToQuit) {
    auto* manager = engine::GameObject::Create("LoadingManager")->AddComponent<LoadingManager>();
    manager->SetEnabled(false);
    manager->SendMessage("QuitGame");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // The request belongs to the application, not to this scene, so it is withdrawn before the
    // next test.
    engine::Application::ClearQuitRequest();
}

// The loading scene as the game builds it, held so that it stays: the panel comes only without internet.
TEST_F(LoadingManagerTest, TheLoadingSceneShowsTheConnectionLostPanelOnlyWhenTheInternetIsGone) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        engine::Application::SetInternetReachability(
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
        // The hold must be on before the scene loads, or the manager could leave for Level1 before
        // the panel is due. It is static, so it is switched off again right after the wait.
        LoadingManager::holdForLook = true;
        GameScenes::Register(Levels(1));
        engine::SceneManager::LoadSceneImmediate(GameScenes::kLoadingScene);
        // Eight seconds cover the five of waiting and the two of fading.
        engine::Engine::StepSeconds(8.0f);
        LoadingManager::holdForLook = false;
        const LoadingManager* manager = engine::FindFirstObjectByType<LoadingManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->connectionLostPanel->ActiveSelf(), !online);
        EXPECT_EQ(manager->connectionLostPanelCanvasGrp->Alpha(), online ? 0.0f : 1.0f);
    }
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
}  // namespace flowtest
