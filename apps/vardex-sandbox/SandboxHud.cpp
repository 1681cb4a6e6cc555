/*
 * Assembles the on-screen interface as one tree of widgets under a single canvas and plugs the
 * widgets into the framework components that drive them. BuildHud switches the canvas off, runs
 * one builder per area with the canvas as parent, and switches it on at the end, so the components
 * wake with their references filled in. The builders share no state beyond that parent. Several
 * components sit on plain objects beside the widgets they control, so follow the reference fields
 * rather than the hierarchy to see what drives what.
 */
#include "apps/vardex-sandbox/SandboxHud.h"

#include "apps/vardex-sandbox/HudWidgets.h"
#include "apps/vardex-sandbox/SandboxInventory.h"
#include "engine/animation/AnimationContent.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/items/SaveableItem.h"
#include "framework/ui/CrosshairManager.h"
#include "framework/ui/DamageGUI.h"
#include "framework/ui/DynamicCrosshair.h"
#include "framework/ui/FPSCounter.h"
#include "framework/ui/HealsDisplayer.h"
#include "framework/ui/InteractionInterface.h"
#include "framework/ui/MessageDisplayer.h"
#include "framework/ui/PauseMenu.h"
#include "framework/ui/PlayerVitalsGUI.h"
#include "framework/ui/ScreenFader.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/WeaponPropertiesDisplayer.h"

namespace Sandbox {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;
namespace UI = Vardex::UserInterface;
using Hud::Animate;
using Hud::HiddenPanel;
using Hud::Label;
using Hud::Place;
using Hud::Stretch;

const Color kPanel{0.05f, 0.06f, 0.07f, 0.55f};

// Draws a dark backing with a coloured fill stretched over it and returns the fill, not the
// backing, because the fill is the part whose amount has to change. The caption is a sibling of
// the backing and uses the same anchor: the backing is 240 pixels wide, so an extra offset of 248
// leaves a gap of 8.
engine::Image* Bar(const char* name, engine::Transform* parent, const Color& color, const Vector2& anchor,
                   const Vector2& offset) {
    engine::Image* back =
        Place(UiFactory::CreateImage(name, parent, kPanel, {240.0f, 16.0f}), anchor, offset);
    Place(Label("Label", parent, name, 12.0f, {80.0f, 16.0f}, engine::TextAnchor::MiddleLeft), anchor,
          offset + Vector2{248.0f, 0.0f});
    engine::Image* fill = Stretch(UiFactory::CreateImage("Fill", &back->GetTransform(), color));
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    return fill;
}

void BuildCrosshair(engine::Transform* canvas) {
    auto* crosshairs = Place(UiFactory::CreateObject("Crosshair", canvas, {64.0f, 64.0f}), {0.5f, 0.5f})
                           ->AddComponent<UI::CrosshairManager>();
    crosshairs->m_CanvasGroup = crosshairs->GetGameObject().AddComponent<engine::CanvasGroup>();
    auto* dynamic = crosshairs->GetGameObject().AddComponent<UI::DynamicCrosshair>();
    const Vector2 pieces[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // Must stay in the same order as the pieces above, since one index walks both: left, right,
    // down, up. The left and right pieces are 10 by 2 pixels, the other two 2 by 10. They get no
    // offset here.
    engine::Ref<engine::Image>* slots[] = {&dynamic->m_Left, &dynamic->m_Right, &dynamic->m_Down,
                                           &dynamic->m_Up};
    for (int i = 0; i < 4; ++i) {
        const bool across = pieces[i].x != 0.0f;
        *slots[i] = UiFactory::CreateImage("Piece", &crosshairs->GetTransform(), Color::white,
                                           across ? Vector2{10.0f, 2.0f} : Vector2{2.0f, 10.0f});
    }
    crosshairs->m_DynamicCrosshair = dynamic;
    crosshairs->m_EnableDefaultCrosshair = true;
    // The default entry has to exist before its Type can be written through the arrow below.
    crosshairs->m_DefaultCrosshair.emplace();
    crosshairs->m_DefaultCrosshair->Type = UI::CrosshairType::Dynamic;
}

void BuildVitals(engine::Transform* canvas) {
    auto* vitals = UiFactory::CreateObject("Vitals", canvas)->AddComponent<UI::PlayerVitalsGUI>();
    // Offsets count from the lower left corner, because Place puts anchor and pivot there. Stamina
    // covers heights 24 to 40, health 48 to 64 and the heals box starts at 76, so a taller bar
    // means moving what is above it.
    vitals->m_HealthBar = Bar("Health", canvas, {0.8f, 0.18f, 0.15f, 1.0f}, {0.0f, 0.0f}, {24.0f, 48.0f});
    vitals->m_StaminaBar = Bar("Stamina", canvas, {0.9f, 0.8f, 0.25f, 1.0f}, {0.0f, 0.0f}, {24.0f, 24.0f});

    engine::Image* heals =
        Place(UiFactory::CreateImage("Heals", canvas, kPanel, {120.0f, 28.0f}), {0.0f, 0.0f}, {24.0f, 76.0f});
    auto* healsShown = heals->GetGameObject().AddComponent<engine::CanvasGroup>();
    auto* displayer = heals->GetGameObject().AddComponent<UI::HealsDisplayer>();
    displayer->m_HealCanvas = healsShown;
    displayer->m_HealsAmountText = Stretch(Label("Count", &heals->GetTransform(), "+ x 0", 16.0f,
                                                 {120.0f, 28.0f}, engine::TextAnchor::MiddleCenter));
    displayer->m_LowHealthThreshold = 50.0f;
}

// The held item's name over the weapon panel ("PISTOL"); empty for bare hands.
class HeldItemName : public UI::UserInterfaceBehaviour {
public:
    engine::Ref<engine::Text> m_Text;
    // The subscription waits for this call because it needs the player; without one, no listener
    // is added and the label keeps its empty text.
    void OnPostAttachment() override {
        if (auto* player = Player()) player->EquippedItem.AddChangeListener({this, &HeldItemName::OnHeld});
    }

private:
    void OnHeld(const std::shared_ptr<Vardex::SaveableItem>& item) {
        // A null item means nothing is held, which clears the label. The label reference is looked
        // up again on each change, so a label that is gone is skipped.
        if (auto* text = m_Text.Get()) text->SetText(item ? item->Name() : std::string());
    }
};

void BuildWeaponPanel(engine::Transform* canvas) {
    engine::Image* panel = Place(UiFactory::CreateImage("Weapon", canvas, kPanel, {340.0f, 84.0f}),
                                 {1.0f, 0.0f}, {-24.0f, 24.0f});
    auto* weapon = panel->GetGameObject().AddComponent<UI::WeaponPropertiesDisplayer>();
    weapon->m_Animator = Animate(panel->GetGameObject(), "animation/ui/WeaponPanel.json");
    // The name watcher lives on its own object under the canvas, while the label it writes to
    // belongs to the panel.
    auto* name = UiFactory::CreateObject("Held Item", canvas)->AddComponent<HeldItemName>();
    name->m_Text = Place(
        Label("Name", &panel->GetTransform(), "", 18.0f, {180.0f, 28.0f}, engine::TextAnchor::MiddleLeft),
        {0.0f, 1.0f}, {12.0f, -8.0f});
    weapon->m_StorageTxt = Place(
        Label("Reserve", &panel->GetTransform(), "0", 22.0f, {90.0f, 32.0f}, engine::TextAnchor::MiddleRight),
        {1.0f, 1.0f}, {-10.0f, -6.0f});
    // The reserve count is 90 pixels wide and ends 10 from the right edge, so it begins at 100;
    // placing this marker's right edge at 112 leaves 12 pixels between them.
    weapon->m_FireModeImage = Place(UiFactory::CreateImage("Fire Mode", &panel->GetTransform(),
                                                           {0.9f, 0.75f, 0.3f, 1.0f}, {14.0f, 14.0f}),
                                    {1.0f, 1.0f}, {-112.0f, -16.0f});
    GameObject* row = Place(UiFactory::CreateObject("Bullets", &panel->GetTransform(), {320.0f, 30.0f}),
                            {0.5f, 0.0f}, {0.0f, 8.0f});
    auto* grid = row->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {7.0f, 22.0f};
    grid->spacing = {2.0f, 2.0f};
    weapon->m_BulletLayoutGroup = grid;
    // The template has the same 7 by 22 size as the grid's cells; change both together, along with
    // the width per round used below.
    weapon->m_BulletTemplate =
        UiFactory::CreateImage("Bullet", &row->GetTransform(), {0.95f, 0.85f, 0.5f, 1.0f}, {7.0f, 22.0f});
    engine::Text* reload =
        Place(Label("Reload", canvas, "RELOAD (R)", 18.0f, {200.0f, 28.0f}, engine::TextAnchor::MiddleCenter),
              {0.5f, 0.5f}, {0.0f, -60.0f});
    weapon->m_ReloadMessage = &reload->GetGameObject();
    // One row per weapon: as many rounds as its magazine holds.
    const std::pair<const char*, int> magazines[] = {
        {"Pistol", 12}, {"Assault Rifle", 30}, {"Shotgun", 8}, {"Crossbow", 1}, {"Grenade Launcher", 1}};
    for (const auto& [item, rounds] : magazines) {
        UI::BulletDisplayer row;
        row.CorrespondingItem = item;
        // One round takes a 7 pixel cell plus 2 pixels of spacing, hence 9. The pistol's 12 rounds
        // give 108 and the rifle's 30 give 270, which still fits the 320 pixel row; more than 35
        // rounds would not.
        row.BulletLineWidth = 9.0f * static_cast<float>(rounds);
        row.LayoutGroupSpacing = {2.0f, 2.0f};
        // The entry is pushed as a copy, so the local one can be built afresh for the next weapon.
        // It hides the outer variable of the same name inside this loop.
        weapon->m_BulletDisplayers.push_back(row);
    }
    // The message starts switched off. It is a child of the canvas, not of the weapon panel, so it
    // sits near the crosshair and does not follow the panel's animation.
    reload->GetGameObject().SetActive(false);
}

void BuildPrompts(engine::Transform* canvas) {
    auto* interaction =
        UiFactory::CreateObject("Interaction", canvas)->AddComponent<UI::InteractionInterface>();
    // The texts below the crosshair are stacked by hand around the screen centre: reload covers 46
    // to 74 pixels below it, this prompt 95 to 125 and the swap icon 134 to 166. Keep the ranges
    // apart when resizing one.
    interaction->m_MainText =
        Place(Label("Prompt", canvas, "", 18.0f, {520.0f, 30.0f}, engine::TextAnchor::MiddleCenter),
              {0.5f, 0.5f}, {0.0f, -110.0f});
    interaction->m_MainAnimator =
        Animate(interaction->m_MainText->GetGameObject(), "animation/ui/ShowHide.json");
    // The icon starts with alpha 0, so it takes up its place without being seen.
    interaction->m_WeaponSwapping.SwapIcon =
        Place(UiFactory::CreateImage("Swap", canvas, {1.0f, 1.0f, 1.0f, 0.0f}, {32.0f, 32.0f}), {0.5f, 0.5f},
              {0.0f, -150.0f});

    GameObject* lines =
        Place(UiFactory::CreateObject("Messages", canvas, {420.0f, 200.0f}), {0.0f, 1.0f}, {24.0f, -24.0f});
    auto* column = lines->AddComponent<engine::VerticalLayoutGroup>();  // new lines stack under the old
    column->spacing = 2.0f;
    // Lines keep their own 24 pixel height instead of being stretched over the column. With the
    // spacing of 2 they step by 26 pixels, so seven lines take 180 of the 200 available.
    column->childForceExpandHeight = false;
    column->childControlHeight = false;
    auto* messages = lines->AddComponent<UI::MessageDisplayer>();
    GameObject* line = UiFactory::CreateObject("Line", &lines->GetTransform(), {420.0f, 24.0f});
    // Gives the line one alpha for everything on it, text included.
    line->AddComponent<engine::CanvasGroup>();
    Stretch(Label("Text", &line->GetTransform(), "", 16.0f, {420.0f, 24.0f}, engine::TextAnchor::MiddleLeft))
        ->supportRichText = true;
    messages->m_MessageTemplate = line;

    auto* fps = Place(Label("FPS", canvas, "", 14.0f, {100.0f, 20.0f}, engine::TextAnchor::UpperRight),
                      {1.0f, 1.0f}, {-12.0f, -8.0f});
    fps->GetGameObject().AddComponent<UI::FPSCounter>();
}

void BuildOverlays(engine::Transform* canvas) {
    auto* damage = UiFactory::CreateObject("Damage", canvas)->AddComponent<UI::DamageGUI>();
    // The blood image, like the indicator below, starts with alpha 0 and stays invisible until
    // that is raised.
    damage->m_BloodScreenFader.m_Image =
        Stretch(UiFactory::CreateImage("Blood", canvas, {0.6f, 0.0f, 0.0f, 0.0f}));
    engine::Image* arrow =
        UiFactory::CreateImage("Indicator", canvas, {0.9f, 0.1f, 0.1f, 0.0f}, {40.0f, 12.0f});
    // The transform and the fader both refer to the same arrow, so it can be turned and faded
    // independently.
    damage->m_DamageIndicatorRT = engine::RectTransform::Of(arrow->GetGameObject());
    damage->m_DamageIndicatorFader.m_Image = arrow;

    auto* fader = UiFactory::CreateObject("Fader", canvas)->AddComponent<UI::ScreenFader>();
    fader->m_Image = Stretch(UiFactory::CreateImage("Black", canvas, Color::black));
}

void BuildPauseMenu(engine::Transform* canvas) {
    // The menu component sits on its own object, separate from the panel it shows and hides.
    auto* menu = UiFactory::CreateObject("Pause", canvas)->AddComponent<UI::PauseMenu>();
    engine::Image* shade = Stretch(UiFactory::CreateImage("Pause Panel", canvas, {0.0f, 0.0f, 0.0f, 0.6f}));
    menu->m_Panel = HiddenPanel(shade->GetGameObject());
    Place(Label("Title", &shade->GetTransform(), "PAUSED", 40.0f, {400.0f, 60.0f},
                engine::TextAnchor::MiddleCenter),
          {0.5f, 0.5f}, {0.0f, 90.0f});
    // This help is plain text and is not read from the key bindings, so it has to be edited by
    // hand whenever a control changes.
    Place(
        Label(
            "Keys", &shade->GetTransform(),
            "WASD move   Shift run   Space jump   C crouch   Mouse look\n"
            "Left click use   Right click aim   R reload   B fire mode   E interact\n"
            "1-8 or wheel select   Tab inventory   Q item wheel   G drop   H heal   X arms   K kill yourself",
            15.0f, {720.0f, 70.0f}, engine::TextAnchor::MiddleCenter),
        {0.5f, 0.5f}, {0.0f, 30.0f});
    engine::Button* resume =
        Place(UiFactory::CreateButton("Resume", &shade->GetTransform(), "RESUME", {200.0f, 40.0f}),
              {0.5f, 0.5f}, {0.0f, -40.0f});
    // The handler keeps a Ref instead of the raw pointer, so a click after the menu is gone finds
    // null and does nothing.
    resume->onClick.AddListener([menu = engine::Ref<UI::PauseMenu>(menu)] {
        if (auto* m = menu.Get()) m->Resume();
    });
    // Both buttons are 40 pixels high and their centres lie 50 apart, which leaves a gap of 10.
    engine::Button* quit =
        Place(UiFactory::CreateButton("Quit", &shade->GetTransform(), "QUIT", {200.0f, 40.0f}), {0.5f, 0.5f},
              {0.0f, -90.0f});
    quit->onClick.AddListener([] { engine::Application::Quit(); });
    GameObject* maps = UiFactory::CreateObject("Maps", canvas);
    menu->m_MapSelectionPanel = HiddenPanel(*maps);
}

}  // namespace

void BuildHud() {
    engine::Canvas* canvas = UiFactory::CreateCanvas("HUD", 10);
    canvas->GetGameObject().SetActive(false);  // wired up completely before anything wakes
    auto* manager = canvas->GetGameObject().AddComponent<UI::UIManager>();
    manager->m_Canvas = canvas;
    engine::Transform* root = &canvas->GetTransform();
    BuildCrosshair(root);
    BuildVitals(root);
    BuildWeaponPanel(root);
    BuildPrompts(root);
    BuildOverlays(root);
    BuildInventoryScreen(*root);
    BuildItemWheel(*root);
    BuildPauseMenu(root);
    // This has to come last: the builders fill in fields after adding a component, and one that
    // woke earlier could find them still empty.
    canvas->GetGameObject().SetActive(true);
}

}  // namespace Sandbox
