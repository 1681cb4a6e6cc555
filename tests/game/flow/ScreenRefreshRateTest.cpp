/*
 * Checks the frame rate and sleep timeout the game asks for, from the start scene through the
 * first level to engine shutdown. The tests load the start scene at once, then step until the
 * first level is active, because the setting has to survive that change of scene.
 */
#include <gtest/gtest.h>

#include "FlowTest.h"
#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "game/flow/GameScenes.h"
#include "game/flow/ScreenRefreshRate.h"

namespace flowtest {
namespace {

class ScreenRefreshRateTest : public FlowTest {};

TEST_F(ScreenRefreshRateTest, AsksForSixtyFramesAndNeverSleepsThroughEveryLoad) {
    RegisterGameScenes();
    engine::SceneManager::LoadSceneImmediate(GameScenes::kStartScene);
    engine::Engine::Step();
    EXPECT_EQ(engine::Screen::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NeverSleep);

    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    const ScreenRefreshRate* screen = engine::FindFirstObjectByType<ScreenRefreshRate>();
    ASSERT_NE(screen, nullptr);
    // The component holds SystemSetting while the screen is on NeverSleep; SystemSetting is also
    // what the screen must show after shutdown in the next test.
    EXPECT_EQ(screen->currentSleepTime, engine::Screen::SystemSetting);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NeverSleep);
}

TEST_F(ScreenRefreshRateTest, QuittingGivesBackTheSystemSleepTimeout) {
    RegisterGameScenes();
    engine::SceneManager::LoadSceneImmediate(GameScenes::kStartScene);
    ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    ASSERT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NeverSleep);
    engine::Engine::Shutdown();
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::SystemSetting);
}

TEST_F(ScreenRefreshRateTest, ReturningToTheStartSceneKeepsASingleOne) {
    RegisterGameScenes();
    for (int visit = 0; visit < 3; ++visit) {
        engine::SceneManager::LoadSceneImmediate(GameScenes::kStartScene);
        ASSERT_TRUE(StepUntilScene(GameScenes::kFirstLevel));
    }
    // Each visit builds the start scene again, so without a check for an existing instance three
    // visits would leave three objects.
    EXPECT_EQ(engine::FindObjectsByType<ScreenRefreshRate>(true).size(), 1u);
}

}  // namespace
}  // namespace flowtest
