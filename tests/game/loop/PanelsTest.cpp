// The panels of a level as a player sees them on a phone held sideways: every button of every panel lies
// on the screen, apart from every other button shown with it, at the reference size and on a wider phone;
// the store opens over the end panel and goes back; the report's lines and the next-gun share read right.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/core/EngineFixture.h"
#include "../../engine/io/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/WaypointIndicator.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameScenes.h"
#include "game/flow/PlayerWaypointsManager.h"
#include "game/flow/UINavigationManager.h"
#include "game/loop/GameLoopScenes.h"
#include "game/loop/NextGunGoal.h"
#include "game/loop/RunReport.h"
#include "game/loop/StoreView.h"
#include "game/progression/GunLevelUIManager.h"

namespace {

// Builds the first level over a temporary data folder and moves its panels by direct calls, button
// events and pushed touches, then checks what is shown. A test calls OpenFirstLevel first, because
// that is where the panels and store pointers are found. ShowOnly then puts a single panel in a
// settled state, so a check does not depend on what the level happened to show. Fades and touches
// take effect as the engine is stepped, which is why checks follow a Step or StepSeconds. The two
// plain tests at the end check report text and the price share with values alone.
class PanelsTest : public engine::testing::EngineTest {
protected:
    // The old data path is read after the base set-up, so TearDown puts back exactly what the base
    // left in place.
    void SetUp() override {
        EngineTest::SetUp();
        previousDataPath_ = engine::Application::PersistentDataPath();
        engine::Application::SetPersistentDataPath(folder.Path().string());
    }
    // Flush runs while the data path still names the temporary folder, so whatever it writes lands
    // there. The folder is a member and is removed only after this method has ended.
    void TearDown() override {
        FileHandler::Flush();
        EngineTest::TearDown();
        engine::Application::SetPersistentDataPath(previousDataPath_);
    }

    // The first level as the game builds it, settled.
    void OpenFirstLevel(int width, int height) {
        // The size is set before the scene loads, so the level is laid out for it from the start.
        // The ASSERT lines below return from the enclosing function, which is why this helper has
        // to return void.
        engine::Screen::SetSize(width, height);
        GameLoopScenes::Register();
        engine::SceneManager::LoadSceneImmediate(GameScenes::kFirstLevel);
        engine::Engine::StepSeconds(1.0f);
        panels = engine::FindFirstObjectByType<UINavigationManager>();
        store = engine::FindFirstObjectByType<StoreView>();
        ASSERT_NE(panels, nullptr);
        ASSERT_NE(store, nullptr);
    }

    // Shows one panel alone, fully faded in.
    void ShowOnly(engine::CanvasGroup* shown) {
        // Panels are picked by the lower-case text "panel" in the object's name. A panel named
        // without it would keep its state here, and could stay visible beside the one under test.
        for (engine::CanvasGroup* group : engine::FindObjectsByType<engine::CanvasGroup>(true))
            if (group->GetGameObject().Name().find("panel") != std::string::npos) {
                group->GetGameObject().SetActive(group == shown);
                group->SetAlpha(group == shown ? 1.0f : 0.0f);
            }
        engine::Engine::StepSeconds(0.05f);
    }

    // Buttons hidden inside the panel are left out, since two that are never shown together may
    // share a place. Each remaining pair is compared once: three buttons give the pairs 0-1, 0-2
    // and 1-2.
    void ExpectButtonsApartAndOnScreen(const engine::CanvasGroup& panel, int width, int height) {
        std::vector<engine::Button*> shown;
        for (engine::Button* b : panel.GetComponentsInChildren<engine::Button>())
            if (b->GetGameObject().ActiveInHierarchy()) shown.push_back(b);
        const std::string where =
            panel.GetGameObject().Name() + " at " + std::to_string(width) + "x" + std::to_string(height);
        // Without this check a panel with no visible button would pass, as the loops below would
        // have nothing to test.
        EXPECT_GE(shown.size(), 1u) << where;
        for (size_t i = 0; i < shown.size(); ++i) {
            const engine::Rect a = engine::RectTransform::Of(shown[i]->GetGameObject())->ScreenRect();
            // Touching the edge is allowed: at width 1280 a button whose right side is exactly
            // 1280 still passes.
            EXPECT_TRUE(a.XMin() >= 0.0f && a.YMin() >= 0.0f && a.XMax() <= width && a.YMax() <= height)
                << where << ": " << shown[i]->GetGameObject().Name() << " leaves the screen";
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const engine::Rect b = engine::RectTransform::Of(shown[j]->GetGameObject())->ScreenRect();
                EXPECT_FALSE(a.Overlaps(b)) << where << ": " << shown[i]->GetGameObject().Name() << " and "
                                            << shown[j]->GetGameObject().Name() << " overlap";
            }
        }
    }

    iotest::TempFolder folder;
    std::string previousDataPath_;
    UINavigationManager* panels = nullptr;
    StoreView* store = nullptr;
};

TEST_F(PanelsTest, EveryPanelKeepsItsButtonsOnTheScreenAndApart) {
    // The shapes are 16:9 and 20:9. The level is loaded again for each, so the route and its
    // panels must be looked up inside the loop.
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        OpenFirstLevel(width, height);
        PlayerWaypointsManager* route = engine::FindFirstObjectByType<PlayerWaypointsManager>();
        for (engine::CanvasGroup* panel :
             {route->startUI.Get(), route->gameplayUI.Get(), route->endlevelUI.Get(),
              panels->settingsPanel.Get(), store->store.Get()}) {
            ASSERT_NE(panel, nullptr);
            ShowOnly(panel);
            ExpectButtonsApartAndOnScreen(*panel, width, height);
        }
    }
}

TEST_F(PanelsTest, TheStoreOpensOverTheEndPanelShowsTheGunInHandAndGoesBack) {
    OpenFirstLevel(1280, 720);
    engine::CanvasGroup* end = engine::FindFirstObjectByType<PlayerWaypointsManager>()->endlevelUI.Get();
    ShowOnly(end);
    // ShowStore is told which panel it covers, while HideStore takes no argument, so the view has
    // to remember where to go back to.
    store->ShowStore(end);
    engine::Engine::StepSeconds(0.5f);
    EXPECT_FALSE(end->GetGameObject().ActiveSelf());
    // The exact comparison requires the fade to end on 1, not merely close to it.
    EXPECT_EQ(store->store->Alpha(), 1.0f);
    EXPECT_EQ(store->upgradePanel->priceText->GetText(), "100$");  // the pistol's first upgrade
    store->HideStore();
    engine::Engine::StepSeconds(0.5f);
    EXPECT_FALSE(store->store->GetGameObject().ActiveSelf());
    EXPECT_TRUE(end->GetGameObject().ActiveSelf());
    EXPECT_EQ(end->Alpha(), 1.0f);
}

TEST_F(PanelsTest, AClaimedRewardTakesClaimAndTheDoublingAwaySoNoAdvertisementIsWatchedForNothing) {
    OpenFirstLevel(1280, 720);
    engine::CanvasGroup* end = engine::FindFirstObjectByType<PlayerWaypointsManager>()->endlevelUI.Get();
    ShowOnly(end);
    PlayerCurrancy* wallet = engine::FindFirstObjectByType<PlayerCurrancy>();
    ASSERT_NE(wallet, nullptr);
    // Both fields are static and outlive a level, so they are set here and do not depend on what
    // ran earlier.
    PlayerCurrancy::reward = 40;
    PlayerCurrancy::isRewardPaid = false;
    const int before = wallet->currentPlayerMoney;
    engine::Button* claim = nullptr;
    // The button is known only by its label. Each button in this panel must have a text below it,
    // because the result is used without a null check.
    for (engine::Button* b : end->GetComponentsInChildren<engine::Button>())
        if (b->GetComponentInChildren<engine::Text>()->GetText() == "CLAIM") claim = b;
    ASSERT_NE(claim, nullptr);
    // Checked before the press, so that the hidden state afterwards is known to come from the
    // claim.
    ASSERT_TRUE(wallet->doubleRewardButton->ActiveInHierarchy());
    claim->onClick.Invoke();
    EXPECT_EQ(wallet->currentPlayerMoney, before + 40);
    EXPECT_FALSE(claim->GetGameObject().ActiveSelf());
    EXPECT_FALSE(wallet->doubleRewardButton->ActiveSelf());
}

TEST_F(PanelsTest, APanelOnItsWayOutTakesNoTap) {
    OpenFirstLevel(1280, 720);
    PlayerWaypointsManager* route = engine::FindFirstObjectByType<PlayerWaypointsManager>();
    ShowOnly(route->startUI.Get());
    engine::Button* storeButton = nullptr;
    for (engine::Button* b : route->startUI->GetComponentsInChildren<engine::Button>())
        if (b->GetComponentInChildren<engine::Text>()->GetText() == "STORE") storeButton = b;
    ASSERT_NE(storeButton, nullptr);
    // The place is measured while the start panel is still fully shown, before the fade begins.
    const engine::Vector2 at = engine::RectTransform::Of(storeButton->GetGameObject())->ScreenRect().Center();
    route->StartGame();  // the start panel fades out while the fight's panel fades in
    engine::Engine::Step();
    // Press and release go in separate steps at the same point, as a real tap would. The 0.2
    // seconds afterwards give the store time to appear if the tap got through.
    engine::Input::Push(engine::InputEvent::TouchDown(0, at));
    engine::Engine::Step();
    engine::Input::Push(engine::InputEvent::TouchUp(0, at));
    engine::Engine::StepSeconds(0.2f);
    EXPECT_FALSE(store->store->GetGameObject().ActiveSelf());
}

TEST_F(PanelsTest, ZombieMarkersShowWithTheFightOnlyAndNotOverTheDeathPanel) {
    OpenFirstLevel(1280, 720);
    engine::FindFirstObjectByType<PlayerWaypointsManager>()->StartGame();
    engine::Engine::StepSeconds(8.0f);  // the walk to the first stop; its zombies wake
    engine::GameObject* overlay = engine::GameObject::Find(WaypointIndicator::kCanvasName);
    ASSERT_NE(overlay, nullptr);
    const engine::Canvas* markers = overlay->GetComponent<engine::Canvas>();
    EXPECT_TRUE(markers->Enabled());
    // Far more damage than a fight needs to end, so the death panel's rule applies within the next
    // step.
    engine::FindFirstObjectByType<PlayerHealth>()->TakeDamage(1000.0f);
    engine::Engine::Step();
    EXPECT_FALSE(markers->Enabled());
}

TEST(RunReportTest, ALevelLineHoldsTheFieldsInOrderAndAShortHumanForm) {
    LevelReport level;
    level.level = 2;
    level.complete = true;
    // Just above the midpoint of 41.2 and 41.3, so the human line rounds up to 41.3 without a tie
    // while the JSON holds 41.25.
    level.seconds = 41.2504;
    level.kills = 6;
    level.headShots = 4;
    level.damageTaken = 20.0f;
    level.reward = 120;
    level.spent = 100;
    level.balance = 20;
    EXPECT_EQ(level.Json(),
              R"({"level":2,"result":"complete","seconds":41.25,"kills":6,"headShots":4,"damageTaken":20.0,)"
              R"("reward":120,"spent":100,"balance":20})");
    EXPECT_EQ(level.Human(),
              "Level 2 complete in 41.3 s: 6 kills (4 head shots), 20 damage taken, reward 120, spent 100, "
              "balance 20");
    // Only the flag changes, so it alone must decide the result word.
    level.complete = false;
    EXPECT_NE(level.Json().find(R"("result":"fail")"), std::string::npos);
}

TEST(NextGunGoalTest, TheShareOfThePriceIsHeldTo0To100) {
    const struct {
        int64_t money, price;
        int percent;
    } cases[] = {{0, 300, 0},      {150, 300, 50}, {299, 300, 99}, {300, 300, 100},
                 {5000, 300, 100}, {-20, 300, 0},  {10, 0, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(NextGunGoal::Percent(c.money, c.price), c.percent) << c.money << " of " << c.price;
}

}  // namespace
