/*
 * Builds the inventory window and the item wheel, and opens and closes the window. ContainerGrid
 * makes one titled grid per player container, and both screens get their slot views from
 * SlotTemplate, which adapts to the slot type it is given. At run time InventoryScreen turns a key
 * press into a change of panel, view lock and cursor together, while WheelLayout places the
 * wheel's segments once. The builders expect a canvas that is still inactive, as BuildHud
 * provides.
 */
#include "apps/vardex-sandbox/SandboxInventory.h"

#include <type_traits>

#include "apps/vardex-sandbox/HudWidgets.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "framework/core/Player.h"
#include "framework/ui/ItemContainerInterface.h"
#include "framework/ui/ItemDragHandler.h"
#include "framework/ui/ItemWheel.h"
#include "framework/ui/UI_WheelSlot.h"

namespace Sandbox {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;
namespace UI = Vardex::UserInterface;
using Hud::HiddenPanel;
using Hud::Label;
using Hud::Place;

const Color kPanel{0.07f, 0.08f, 0.1f, 0.88f};
const Color kCell{0.2f, 0.22f, 0.26f, 1.0f};
const Color kLit{1.0f, 0.75f, 0.2f, 1.0f};

// A slot view: a cell that takes the pointer, the item's icon and its stack count. A wheel segment keeps
// its visible parts under a child named "Icon", which the wheel turns upright.
template <class T>
T* SlotTemplate(engine::Transform* parent, float size) {
    engine::Image* cell = UiFactory::CreateImage("Slot", parent, kCell, {size, size});
    GameObject& go = cell->GetGameObject();
    // Kept off while the fields below are filled in, so the slot does not wake half wired.
    go.SetActive(false);
    auto* slot = go.AddComponent<T>();
    slot->m_Transition.NormalColor = {0.85f, 0.85f, 0.85f, 1.0f};
    slot->m_Transition.HighlightedColor = {1.3f, 1.3f, 1.3f, 1.0f};
    slot->m_Transition.PressedColor = {0.6f, 0.6f, 0.6f, 1.0f};
    slot->m_NormalStackColor = Color::white;
    slot->m_HighlightStackColor = kLit;
    engine::Transform* holder = &go.GetTransform();
    if constexpr (std::is_same_v<T, UI::UI_WheelSlot>) {
        // A wheel segment's own cell turns transparent but still takes the pointer; what is seen
        // moves to the child, which becomes the parent of the picture and the count.
        cell->color = {0.0f, 0.0f, 0.0f, 0.0f};
        holder = &UiFactory::CreateObject("Icon", holder, {size, size})->GetTransform();
        // The selection is 10 pixels larger than the backing, so it sticks out by 5 on each side.
        slot->m_SelectionGraphic =
            UiFactory::CreateImage("Selection", holder, Color::white, {size + 10, size + 10});
        slot->m_SelectionGraphic->raycastTarget = false;
        UiFactory::CreateImage("Backing", holder, kCell, {size, size})->raycastTarget = false;
    }
    // Picture and count scale with the slot: a 70 pixel cell gets a 49 pixel picture and text of
    // size 16.8. They ignore the pointer so that it reaches the cell behind them.
    slot->m_Icon = UiFactory::CreateImage("Picture", holder, Color::white, {size * 0.7f, size * 0.7f});
    slot->m_Icon->raycastTarget = false;
    slot->m_Icon->preserveAspect = true;
    slot->m_Stack = Place(
        Label("Stack", holder, "", size * 0.24f, {size - 8, size * 0.3f}, engine::TextAnchor::LowerRight),
        {1.0f, 0.0f}, {-4.0f, 2.0f});
    go.SetActive(true);
    return slot;
}

// A titled grid of the slots of one of the player's containers.
void ContainerGrid(engine::Transform* parent, const char* title, const char* container, int columns,
                   const Vector2& position) {
    Place(Label("Title", parent, title, 18.0f, {400.0f, 26.0f}, engine::TextAnchor::MiddleLeft), {0.0f, 1.0f},
          position);
    // A column takes a 70 pixel cell and 6 of spacing, hence 76: eight columns make 608 pixels,
    // which from an offset of 20 ends at 628 in the 640 pixel window.
    GameObject* grid =
        UiFactory::CreateObject(container, parent, {static_cast<float>(columns) * 76.0f, 150.0f});
    Place(grid->GetComponent<engine::RectTransform>(), {0.0f, 1.0f}, position + Vector2{0.0f, -30.0f});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {70.0f, 70.0f};
    layout->spacing = {6.0f, 6.0f};
    layout->constraint = engine::GridConstraint::FixedColumnCount;
    layout->constraintCount = columns;
    grid->SetActive(false);
    auto* view = grid->AddComponent<UI::ItemContainerInterface>();
    view->m_ContainerName = container;
    view->m_SlotsParent = &grid->GetTransform();
    view->m_DisableTemplateAfterGen = true;
    grid->SetActive(true);
    // The template needs the grid as its parent and is assigned after the grid is switched on,
    // which relies on the canvas above still being inactive.
    view->m_SlotTemplate = SlotTemplate<UI::ItemSlotInterface>(&grid->GetTransform(), 70.0f);
}

// Lays the wheel's segments out on their circle once they exist.
class WheelLayout : public engine::Behaviour {
public:
    engine::Ref<UI::ItemWheel> m_Wheel;
    void Start() override {
        if (auto* wheel = m_Wheel.Get()) wheel->PositionSlots();
    }
};

}  // namespace

void InventoryScreen::SetOpen(bool open) {
    Vardex::Player* player = Player();
    UI::Panel* panel = m_Panel.Get();
    // Leaves everything untouched when the player or panel is absent, when the state would not
    // change, or during a pause. The key can therefore neither open nor close the window while the
    // game is paused.
    if (!player || !panel || open == m_Open || player->Pause.Active()) return;
    m_Open = open;
    panel->TryShow(open);
    // Opening locks the view and frees the cursor, closing does the reverse. These go together
    // with m_Open; changing one elsewhere would leave them out of step.
    player->ViewLocked.Set(open);
    engine::Cursor::SetLockState(open ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(open);
}

void InventoryScreen::Update() {
    // Reacts to the press, not to the key being held, so one press toggles once.
    if (engine::Input::GetKeyDown(m_Key)) SetOpen(!m_Open);
}

void BuildInventoryScreen(engine::Transform& canvas) {
    engine::Image* back = UiFactory::CreateImage("Inventory", &canvas, kPanel, {640.0f, 420.0f});
    engine::Transform* root = &back->GetTransform();
    // The key listener is a sibling of the window, so it does not depend on the object it shows
    // and hides.
    auto* screen = UiFactory::CreateObject("Inventory Key", &canvas)->AddComponent<InventoryScreen>();
    screen->m_Panel = HiddenPanel(back->GetGameObject());
    Place(Label("Heading", root, "INVENTORY", 24.0f, {400.0f, 36.0f}, engine::TextAnchor::MiddleLeft),
          {0.0f, 1.0f}, {20.0f, -10.0f})
        ->color = kLit;
    Place(Label("Hint", root, "drag items between slots - Tab closes", 13.0f, {300.0f, 20.0f},
                engine::TextAnchor::MiddleRight),
          {1.0f, 1.0f}, {-20.0f, -18.0f});
    // Sections start 110 pixels apart. The title takes the first 30 and a row of cells 70, so
    // there is room for one row before the next title.
    ContainerGrid(root, "Holster (1-8)", "Holster", 8, {20.0f, -54.0f});
    ContainerGrid(root, "Ammunition", "Pouch", 5, {20.0f, -164.0f});
    ContainerGrid(root, "Backpack", "Backpack", 8, {20.0f, -274.0f});
    UiFactory::CreateObject("Drag and Drop", root)->AddComponent<UI::ItemDragHandler>();
}

void BuildItemWheel(engine::Transform& canvas) {
    GameObject* root = UiFactory::CreateObject("Item Wheel", &canvas, {640.0f, 640.0f});
    // Stays off until the wheel, its slots and the layout helper are connected.
    root->SetActive(false);
    auto* wheel = root->AddComponent<UI::ItemWheel>();
    wheel->m_Panel = HiddenPanel(*root);
    wheel->m_ContainerName = "Holster";
    // The segments are 96 pixels wide, so a radius of 200 puts their outer edges about 248 from
    // the centre, within the 320 that half of the root allows. Eight evenly spread centres lie
    // about 153 apart, which leaves room between neighbours.
    wheel->m_RadialDistance = 200.0f;
    UiFactory::CreateImage("Disc", &root->GetTransform(), kPanel, {170.0f, 170.0f})->raycastTarget = false;
    GameObject* needle = UiFactory::CreateObject("Needle", &root->GetTransform(), {10.0f, 10.0f});
    wheel->m_WheelArrow = engine::RectTransform::Of(*needle);
    // The tip is offset by 105 from the needle's centre, so turning the needle carries it round a
    // circle between the middle disc and the segments.
    Place(UiFactory::CreateImage("Tip", &needle->GetTransform(), kLit, {16.0f, 16.0f}), {0.5f, 0.5f},
          {0.0f, 105.0f})
        ->raycastTarget = false;
    wheel->m_ItemNameText = Place(
        Label("Name", &root->GetTransform(), "", 20.0f, {160.0f, 30.0f}, engine::TextAnchor::MiddleCenter),
        {0.5f, 0.5f}, {0.0f, 20.0f});
    wheel->m_ItemNameText->color = kLit;
    wheel->m_DescriptionText = Place(Label("Description", &root->GetTransform(), "", 12.0f, {150.0f, 56.0f},
                                           engine::TextAnchor::MiddleCenter),
                                     {0.5f, 0.5f}, {0.0f, -24.0f});
    // The count matches the eight columns of the holster grid in the inventory; both show the same
    // container.
    for (int i = 0; i < 8; ++i) {
        UI::UI_WheelSlot* slot = SlotTemplate<UI::UI_WheelSlot>(&root->GetTransform(), 96.0f);
        slot->m_SelectionGraphicColor = {0.55f, 0.6f, 0.7f, 1.0f};
        slot->m_SelectionGraphicHighlightedColor = kLit;
    }
    // The wheel is assigned before the root is switched on, so the helper's Start finds it.
    root->AddComponent<WheelLayout>()->m_Wheel = wheel;
    root->SetActive(true);
}

}  // namespace Sandbox
