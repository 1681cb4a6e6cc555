// The panels, the pause menu and the HUD, attached to a bare player bus.

#include <gtest/gtest.h>

#include "../../engine/core/EngineFixture.h"
#include "engine/animation/AnimationContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "framework/core/Player.h"
#include "framework/items/ItemPickup.h"
#include "framework/ui/CrosshairManager.h"
#include "framework/ui/DamageGUI.h"
#include "framework/ui/InteractionInterface.h"
#include "framework/ui/MessageDisplayer.h"
#include "framework/ui/PauseMenu.h"
#include "framework/ui/PlayerVitalsGUI.h"
#include "framework/ui/ScreenFader.h"
#include "framework/ui/UIManager.h"

namespace Vardex::UserInterface {
namespace {

using engine::GameObject;

// Builds a player with nothing but its bus, a canvas and a UI manager for each test, then checks
// that the HUD reacts to what the player and the engine report. A test adds the UI objects it
// needs, fills in their references by hand and, where the component listens to the player, calls
// AttachToPlayer. It then changes a value, sends an event or pushes a key, steps the engine and
// reads back alpha, fill, position or text. Wiring comes before the attachment, and time moves
// only through the engine's step calls, so every delay is measured in game frames.
class HudTest : public engine::testing::EngineTest {
protected:
    // The base fixture goes first because the objects below need a running engine. The manager is
    // not attached here: each test does that itself once its components exist and are wired.
    void SetUp() override {
        EngineTest::SetUp();
        player = GameObject::Create("Player")->AddComponent<Vardex::Player>();
        canvas = engine::UiFactory::CreateCanvas("Canvas");
        manager = canvas->GetGameObject().AddComponent<UIManager>();
        manager->m_Canvas = canvas;
    }
    // The component comes back with its references still empty, since it is created before the
    // caller can set them. Code that reads them on creation has to be run again, as two tests
    // below do by calling Awake.
    template <class T>
    T* AddUi(const char* name) {
        return engine::UiFactory::CreateObject(name, &canvas->GetTransform())->AddComponent<T>();
    }
    // The group is added before the panel, but m_CanvasGroup is set only after the panel has been
    // created, so the panel's own creation call ran without it.
    Panel* AddPanel(const char* name) {
        GameObject* go = engine::UiFactory::CreateObject(name, &canvas->GetTransform());
        auto* group = go->AddComponent<engine::CanvasGroup>();
        auto* panel = go->AddComponent<Panel>();
        panel->m_CanvasGroup = group;
        return panel;
    }
    // Plain references to objects living in the engine's scene; the fixture never deletes them.
    Vardex::Player* player = nullptr;
    engine::Canvas* canvas = nullptr;
    UIManager* manager = nullptr;
};

// Follows one full round: press, release, press again. The scale starts at 0.25 rather than 1, so
// a menu that simply went back to normal speed on resume would fail.
TEST_F(HudTest, EscapePausesAndResumesAndGivesBackTheTimeScaleOfTheGame) {
    auto* menu = AddUi<PauseMenu>("Pause");
    menu->m_Panel = AddPanel("Menu");
    menu->m_MapSelectionPanel = AddPanel("Maps");
    int shown = 0;
    // Counts only the change to visible, so hiding the panel later leaves the count alone.
    menu->m_Panel->VisibilityChanged.AddListener([p = &shown](bool visible) { *p += visible ? 1 : 0; });
    manager->AttachToPlayer(*player);
    engine::Time::SetTimeScale(0.25f);  // a slow motion owned by the game

    engine::Input::Push(engine::InputEvent::Key(true, engine::KeyCode::Escape));
    engine::Engine::Step();
    EXPECT_TRUE(player->Pause.Active());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(menu->m_Panel->IsVisible());
    EXPECT_TRUE(menu->m_Panel->m_CanvasGroup->blocksRaycasts);
    menu->ToggleMapSelection();
    menu->Pause();  // a second pause must not lose the saved scale
    EXPECT_EQ(shown, 1) << "showing a visible panel sends nothing";

    // The release gets a frame of its own so that the next press is a separate one. These frames
    // run at time scale 0, so the menu has to notice the key while game time stands still.
    engine::Input::Push(engine::InputEvent::Key(false, engine::KeyCode::Escape));
    engine::Engine::Step();
    engine::Input::Push(engine::InputEvent::Key(true, engine::KeyCode::Escape));
    engine::Engine::Step();
    EXPECT_FALSE(player->Pause.Active());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.25f);
    EXPECT_FALSE(menu->m_Panel->IsVisible());
    // The map panel was opened while paused; resuming has to close it along with the main one.
    EXPECT_FALSE(menu->m_MapSelectionPanel->IsVisible());
}

// Pausing sets the time scale to 0, and an animator running on scaled time would freeze before the
// menu had appeared.
TEST_F(HudTest, ThePauseMenuAnimatesInRealTime) {
    auto* menu = AddUi<PauseMenu>("Pause");
    Panel* panel = AddPanel("Menu");
    auto* animator = panel->GetGameObject().AddComponent<engine::Animator>();
    panel->m_Animator = animator;
    menu->m_Panel = panel;
    // Wired after creation, as a scene builder does: the menu's own creation call set the mode.
    menu->Awake();
    EXPECT_EQ(animator->UpdateMode(), engine::AnimatorUpdateMode::UnscaledTime);
}

TEST_F(HudTest, AHiddenPanelIsNeitherDrawnNorHit) {
    // The controller loaded below is found relative to this root, so it has to be set first.
    engine::Resources::SetRoot(std::filesystem::path(DEADSTOP_SOURCE_DIR) / "content");
    const engine::Vector2 centre(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f);
    // Counts every hit in the scene under the middle of the screen, so the expected zero holds
    // only while nothing else there can be hit.
    auto hitsAtCentre = [&] {
        std::vector<engine::RaycastResult> hits;
        engine::EventSystem::RaycastAll(centre, hits);
        return hits.size();
    };
    // Both ways of changing the alpha must give the same result: through the animator's
    // controller, or by the panel alone. Half a second is enough for either to reach exactly 0 or
    // 1.
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "with the panel animator" : "without an animator");
        Panel* panel = AddPanel("Panel");
        engine::UiFactory::CreateImage("Button", &panel->GetTransform());
        if (animated) {
            auto* animator = panel->GetGameObject().AddComponent<engine::Animator>();
            animator->SetController(engine::AnimationContent::LoadController("animation/ui/Panel.json"));
            panel->m_Animator = animator;
        }
        panel->Awake();  // wired after creation, as a scene builder does
        engine::Engine::Step();
        EXPECT_EQ(panel->m_CanvasGroup->Alpha(), 0.0f);
        EXPECT_EQ(hitsAtCentre(), 0u);

        panel->TryShow(true);
        engine::Engine::StepSeconds(0.5f);
        EXPECT_EQ(panel->m_CanvasGroup->Alpha(), 1.0f);
        EXPECT_GT(hitsAtCentre(), 0u);

        panel->TryShow(false);
        engine::Engine::StepSeconds(0.5f);
        EXPECT_EQ(panel->m_CanvasGroup->Alpha(), 0.0f);
        EXPECT_EQ(hitsAtCentre(), 0u);
        // Removes this pass's panel and its button, so the next pass counts hits on its own panel
        // only.
        engine::DestroyImmediate(&panel->GetGameObject());
    }
}

// The second object is destroyed between two attachments, so the manager must not call into it
// again. The surviving bar must still follow the player: health 40 of 100 gives a fill of 0.4.
TEST_F(HudTest, ASecondAttachmentSkipsComponentsDestroyedSinceTheFirst) {
    auto* vitals = AddUi<PlayerVitalsGUI>("Vitals");
    auto* doomed = AddUi<PlayerVitalsGUI>("Old slot");
    vitals->m_HealthBar = engine::UiFactory::CreateImage("Health", &canvas->GetTransform());
    manager->AttachToPlayer(*player);
    engine::DestroyImmediate(&doomed->GetGameObject());
    manager->AttachToPlayer(*player);
    player->Health.Set(40.0f);
    EXPECT_FLOAT_EQ(vitals->m_HealthBar->FillAmount(), 0.4f);
}

TEST_F(HudTest, TheScreenFadesInFasterTheLongerItRuns) {
    auto* fader = AddUi<ScreenFader>("Fader");
    fader->m_Image = engine::UiFactory::CreateImage("Black", &canvas->GetTransform(), engine::Color::black);
    manager->AttachToPlayer(*player);
    EXPECT_EQ(fader->m_Image->color.a, 1.0f);
    // Brackets the end of the fade: still visible 2.70 s after the attachment, fully clear by 2.85
    // s.
    engine::Engine::StepSeconds(1.0f + 1.70f);
    EXPECT_GT(fader->m_Image->color.a, 0.0f);
    engine::Engine::StepSeconds(0.15f);
    EXPECT_EQ(fader->m_Image->color.a, 0.0f);
    player->Death.Send();
    engine::Engine::StepSeconds(0.5f);
    EXPECT_GT(fader->m_Image->color.a, 0.1f) << "death fades out with no pause";
}

// Expected distance once the crosshair has settled. Against the idle 42, walking gives 50.4 (×
// 1.2) and walking while aiming 25.2 (× 0.6).
struct SpreadCase {
    const char* name;
    bool walk, aim;
    float distance;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SpreadCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const SpreadCase& c, std::ostream* os) {
    *os << c.name;
}

class CrosshairSpread : public HudTest, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(CrosshairSpread, SettlesAtTheStateScale) {
    auto* crosshairs = AddUi<CrosshairManager>("Crosshairs");
    auto* dynamic = AddUi<DynamicCrosshair>("Dynamic");
    dynamic->m_Up = engine::UiFactory::CreateImage("Up", &dynamic->GetTransform());
    crosshairs->m_DynamicCrosshair = dynamic;
    crosshairs->m_EnableDefaultCrosshair = true;
    // The default crosshair is optional and has to hold a value before its type can be set.
    crosshairs->m_DefaultCrosshair.emplace();
    crosshairs->m_DefaultCrosshair->Type = CrosshairType::Dynamic;
    manager->AttachToPlayer(*player);
    // Sent after the attachment, so that the crosshair manager hears that no item is held.
    player->EquippedItem.SetAndForceUpdate(nullptr);
    if (GetParam().walk) player->Walk.ForceStart();
    if (GetParam().aim) player->Aim.ForceStart();
    engine::Engine::StepFrames(5);  // at most 42 x 3 units a second
    // Five frames of 1/60 s at 126 units a second make 10.5. That is below all three final
    // distances, so every case is still moving at the limit and one expectation serves them all.
    EXPECT_NEAR(dynamic->Distance(), 5.0f / 60.0f * 126.0f, 0.01f);
    engine::Engine::StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(dynamic->Distance(), GetParam().distance);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(dynamic->m_Up->GetGameObject())->AnchoredPosition().y,
                    GetParam().distance);
}

// The last argument names each case after its state, so GoogleTest reports Walking instead of an
// index. The names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(States, CrosshairSpread,
                         ::testing::Values(SpreadCase{"Idle", false, false, 42.0f},
                                           SpreadCase{"Walking", true, false, 50.4f},
                                           SpreadCase{"WalkingAndAiming", true, true, 25.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, DamageFlashesByItsSizeAndPointsWhereTheHitCameFrom) {
    auto* damage = AddUi<DamageGUI>("Damage");
    damage->m_BloodScreenFader.m_Image =
        engine::UiFactory::CreateImage("Blood", &canvas->GetTransform(), engine::Color::clear);
    damage->m_DamageIndicatorFader.m_Image =
        engine::UiFactory::CreateImage("Arrow", &canvas->GetTransform(), engine::Color::clear);
    damage->m_DamageIndicatorRT =
        engine::RectTransform::Of(damage->m_DamageIndicatorFader.m_Image->GetGameObject());
    player->LookDirection.Set(engine::Vector3::forward);
    // Accepts every change without touching Health, so the GUI reacts to the event alone.
    player->ChangeHealth.SetTryer([](const HealthEventData&) { return true; });
    manager->AttachToPlayer(*player);

    struct Hit {
        float delta;
        engine::Vector3 point;
        float alpha;
        bool indicator;
    };
    // The expected alphas fit size / 100 held between 0.4 and 1: 20 would give 0.2 and is raised
    // to 0.4, 70 gives 0.7, 150 stops at 1. A zero hit point means no direction, hence no
    // indicator; that case runs first, before any indicator has started to fade.
    for (const Hit& hit :
         {Hit{-20, {}, 0.4f, false}, Hit{-70, {5, 0, 0}, 0.7f, true}, Hit{-150, {-5, 2, 0}, 1.0f, true}}) {
        damage->m_DamageIndicatorFader.m_Image->color.a = 0.0f;
        player->ChangeHealth.Try(
            HealthEventData(hit.delta, DamageType::Bullet, hit.point, engine::Vector3{}, 0.0f));
        player->Health.Set(100.0f);
        engine::Engine::StepFrames(20);
        EXPECT_NEAR(damage->m_BloodScreenFader.m_Image->color.a, hit.alpha, 0.011f) << hit.delta;
        EXPECT_EQ(damage->m_DamageIndicatorFader.Fading(), hit.indicator) << hit.delta;
        if (!hit.indicator) continue;
        const engine::Vector3 position = damage->m_DamageIndicatorRT->GetTransform().LocalPosition();
        // The player looks along +z from the origin, so a hit at x = 5 is directly to the right
        // and lands at 128 on the x axis, and one at x = -5 at -128. The height of 2 in the last
        // hit must not move the arrow, so y stays 0.
        EXPECT_NEAR(position.x, hit.point.x > 0 ? 128.0f : -128.0f, 0.01f)
            << "indicator on the side of the hit";
        EXPECT_NEAR(position.y, 0.0f, 0.01f);
    }
}

TEST_F(HudTest, MessagesAreQueuedInCapitalsAndFadeAway) {
    auto* displayer = AddUi<MessageDisplayer>("Messages");
    GameObject* list = engine::UiFactory::CreateObject("List", &canvas->GetTransform());
    GameObject* line = engine::UiFactory::CreateObject("Line", &list->GetTransform());
    line->AddComponent<engine::CanvasGroup>();
    engine::UiFactory::CreateText("Text", &line->GetTransform(), "");
    displayer->m_MessageTemplate = line;
    // One frame passes before the pickup message is sent, as the displayer is not attached through
    // the manager here.
    engine::Engine::Step();
    ItemPickup::MessagePushed.Send("Picked up ammo", engine::Color{0, 0, 0, 0}, 16);
    engine::Engine::StepSeconds(1.0f);
    displayer->PushMessage("second", engine::Color{0, 1, 0, 0.5f}, 16);
    // The template line stays in the list as child 0, so two messages make three children and the
    // messages start at index 1.
    ASSERT_EQ(list->GetTransform().ChildCount(), 3);
    auto* first = list->GetTransform().GetChild(1)->GetGameObject().GetComponentInChildren<engine::Text>();
    auto* second = list->GetTransform().GetChild(2)->GetGameObject().GetComponentInChildren<engine::Text>();
    EXPECT_EQ(first->GetText(), "PICKED UP AMMO");
    // A fully transparent black is replaced by the default yellow, while the second message keeps
    // its green; both texts end up with alpha 1.
    EXPECT_EQ(first->color, (engine::Color{1.0f, 0.9215686f, 0.0156863f, 1.0f}));
    EXPECT_EQ(second->GetText(), "SECOND");
    EXPECT_EQ(second->color, (engine::Color{0, 1, 0, 1}));
    // Each line waits 3 s, then loses 0.3 alpha a second: the half-transparent second line goes first.
    engine::Engine::StepSeconds(4.8f);
    // The second line, pushed at 1 s, waits until 4 s and needs 0.5 / 0.3 = 1.67 s to fade, so it
    // is gone by 5.67 s; this check is at 5.8 s. The first needs 3 + 1 / 0.3 = 6.33 s and is gone
    // by the last check at 6.5 s.
    ASSERT_EQ(list->GetTransform().ChildCount(), 2);
    EXPECT_EQ(list->GetTransform().GetChild(1)->GetGameObject().GetComponentInChildren<engine::Text>(),
              first);
    engine::Engine::StepSeconds(0.7f);
    EXPECT_EQ(list->GetTransform().ChildCount(), 1);
}

TEST(SwapFill, IsFiniteAndWithinZeroToOne) {
    EXPECT_EQ(InteractionInterface::SwapFill(0.3f, 0.0f), 1.0f);
    EXPECT_EQ(InteractionInterface::SwapFill(0.3f, -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(InteractionInterface::SwapFill(0.25f, 0.5f), 0.5f);
    EXPECT_EQ(InteractionInterface::SwapFill(0.9f, 0.5f), 1.0f);
}

}  // namespace
}  // namespace Vardex::UserInterface
