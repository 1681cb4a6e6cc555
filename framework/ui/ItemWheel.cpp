/*
 * Lets the player pick a holster slot from a ring of segments by mouse direction. Awake gathers
 * the segments and has to run before OnAttachment, which maps segment i to holster slot i and
 * gives the manager the functions that open and close the wheel. While the panel is visible,
 * Update turns mouse movement into a highlighted segment; closing selects it and tries to equip
 * its item. Highlight and selection are separate indices, with -1 for none.
 */
#include "framework/ui/ItemWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "framework/core/Player.h"
#include "framework/items/Inventory.h"
#include "framework/ui/UIManager.h"

namespace Vardex::UserInterface {

namespace {
using Highlight = UI_WheelSlot::SelectionGraphicState;

void LockCursor() {
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* live = text.Get()) live->SetText(value);
}
}  // namespace

// The angle runs clockwise from the top, the segments counter-clockwise with segment 0 centred
// there. With 8 segments of 45 degrees, an angle of 90 is 270 the other way round, and 270 / 45
// gives segment 6.
int ItemWheel::SlotAtAngle(float clockwiseAngle, int count) {
    if (count <= 0) return -1;
    const double width = 360.0 / count;
    const double counterClockwise = 360.0 - clockwiseAngle;
    // The half of segment 0 that lies before the full turn. Angle 20 with 8 segments is 340
    // counter-clockwise, above 337.5, so it gives 0; by the rounding below, 7.56 would become 8
    // and be clamped to 7.
    if (counterClockwise > 360.0 - width / 2.0) return 0;
    double sector = counterClockwise / width;
    // A pointer meant to lie exactly between two segments may come out a hair to either side of the
    // boundary after the angle's trigonometry; it counts as exactly between them.
    const double half = std::floor(sector) + 0.5;
    if (std::abs(sector - half) < 1e-4) sector = half;
    const double nearest = std::nearbyint(sector);  // halves to the even neighbour
    return std::clamp(static_cast<int>(nearest), 0, count - 1);
}

void ItemWheel::Awake() {
    m_ItemWheelState = ItemWheelState::SelectItems;
    m_WheelSlots.clear();
    for (UI_WheelSlot* slot : GetGameObject().GetComponentsInChildren<UI_WheelSlot>(true))
        m_WheelSlots.emplace_back(slot);
}

void ItemWheel::ForgetHolster() {
    // The listener goes before the pointer, which is the way to reach the old container.
    if (m_HolsterContainer) m_HolsterContainer->Changed.RemoveListener({this, &ItemWheel::OnHolsterChanged});
    m_HolsterContainer = nullptr;
    m_SlotDictionary.clear();
}

void ItemWheel::OnAttachment() {
    // Attaching again starts clean, so the wheel does not listen to two holsters or twice to one.
    ForgetHolster();
    Vardex::Inventory* inventory = PlayerStorage();
    m_HolsterContainer = inventory ? inventory->GetContainerWithName(m_ContainerName) : nullptr;
    const int wheelSlots = static_cast<int>(m_WheelSlots.size());
    // A holster of 6 slots on a wheel of 8 segments maps 6; segments 6 and 7 are linked to
    // nothing.
    const int mapped = m_HolsterContainer ? std::min(m_HolsterContainer->Count(), wheelSlots) : 0;
    for (int i = 0; i < mapped; ++i) m_SlotDictionary.push_back((*m_HolsterContainer)[i]);
    // Segments beyond the holster show nothing (not what an earlier holster held there).
    for (int i = 0; i < wheelSlots; ++i)
        if (UI_WheelSlot* slot = WheelSlot(i))
            slot->LinkToSlot(i < mapped ? m_SlotDictionary[static_cast<size_t>(i)] : nullptr);
    if (m_HolsterContainer) m_HolsterContainer->Changed.AddListener({this, &ItemWheel::OnHolsterChanged});
    if (UIManager* manager = Manager()) {
        manager->ItemWheel.SetStartTryer({this, &ItemWheel::TryStart_ItemWheelInspection});
        manager->ItemWheel.SetStopTryer({this, &ItemWheel::TryStop_ItemWheelInspection});
    }
}

// Answers null for -1 as well, so callers can pass the stored indices without testing for none
// first.
UI_WheelSlot* ItemWheel::WheelSlot(int index) const {
    if (index < 0 || index >= static_cast<int>(m_WheelSlots.size())) return nullptr;
    return m_WheelSlots[static_cast<size_t>(index)].Get();
}

// Null means that the segment has no holster slot, which differs from a mapped slot without an
// item. The pointer leads into m_SlotDictionary and must not be kept across an attachment.
const ItemSlotPtr* ItemWheel::MappedSlot(int index) const {
    if (index < 0 || index >= static_cast<int>(m_SlotDictionary.size())) return nullptr;
    return &m_SlotDictionary[static_cast<size_t>(index)];
}

void ItemWheel::OnHolsterChanged(const ItemSlotPtr& slot) {
    // Only a slot that now holds an item moves the selection; one that was emptied is ignored
    // here.
    if (!slot || !slot->HasItem() || !m_HolsterContainer) return;
    const auto& slots = m_HolsterContainer->Slots();
    const auto found = std::find(slots.begin(), slots.end(), slot);
    const int index = static_cast<int>(found - slots.begin());
    // A slot that was not found gives the index one past the last, which has no mapping and ends
    // here too.
    if (!MappedSlot(index)) return;
    // Highlighting also moves m_LastHighlightedSlot, so closing the wheel later does not go back
    // to an older segment.
    HighlightSlot(index);
    SelectSlot(index);
}

bool ItemWheel::TryStart_ItemWheelInspection() {
    Vardex::Player* player = Player();
    if (!m_HolsterContainer || m_SlotDictionary.empty()) return false;
    if (engine::Time::GameTime() < m_NextTimeCanToggleWheel) return false;
    if (player && (player->Aim.Active() || player->Healing.Active())) return false;
    if (Panel* panel = m_Panel.Get()) panel->TryShow(true);
    // Opening and closing share this time: opened at 10 with a cooldown of 0.5, the wheel refuses
    // to close before 10.5.
    m_NextTimeCanToggleWheel = engine::Time::GameTime() + m_WheelToggleCooldown;
    LockCursor();
    return true;
}

bool ItemWheel::TryStop_ItemWheelInspection() {
    if (engine::Time::GameTime() < m_NextTimeCanToggleWheel) return false;
    if (Panel* panel = m_Panel.Get()) panel->TryShow(false);
    // The choice takes effect on closing; until then, moving over segments only highlights them.
    if (m_LastHighlightedSlot != -1) SelectSlot(m_LastHighlightedSlot);
    m_NextTimeCanToggleWheel = engine::Time::GameTime() + m_WheelToggleCooldown;
    LockCursor();
    return true;
}

void ItemWheel::Update() {
    Panel* panel = m_Panel.Get();
    if (!panel || !panel->IsVisible()) {
        m_IsVisible = false;
        return;
    }
    // Runs once each time the panel becomes visible. If the selected segment has lost its item
    // meanwhile, its selection is dropped.
    if (!m_IsVisible) {
        m_IsVisible = true;
        if (UI_WheelSlot* selected = WheelSlot(m_LastSelectedSlot)) {
            ShowSlotInformation(m_LastSelectedSlot);
            if (!selected->HasItem()) {
                selected->Deselect();
                selected->SetSlotHighlights(Highlight::Normal);
                m_LastSelectedSlot = -1;
            }
        }
    }
    if (m_ItemWheelState != ItemWheelState::SelectItems) return;
    const int highlighted = GetHighlightedSlot();
    // Acts on a change only. An index of -1 finds no segment in HighlightSlot, so the last
    // highlight stays.
    if (highlighted != m_LastHighlightedSlot) HighlightSlot(highlighted);
}

// Builds a pointer of its own from mouse movement and does not read a cursor position. Without
// movement the last direction is kept.
int ItemWheel::GetHighlightedSlot() {
    const engine::Vector2 movement{engine::Input::GetAxisRaw("Mouse X"),
                                   engine::Input::GetAxisRaw("Mouse Y")};
    const engine::Vector2 target =
        movement.Magnitude() < 0.00001f ? engine::Vector2::zero : movement.Normalized() * m_Range;
    if (target != engine::Vector2::zero) {
        // A frame of 0.02 seconds at a sensitivity of 10 moves the pointer a fifth of the way to
        // the target. The limit of 1 keeps a long frame from overshooting.
        const float t = engine::Mathf::Clamp01(engine::Time::DeltaTime() * m_Sensitivity);
        m_DirectionOfSelection = engine::Vector2::LerpUnclamped(m_DirectionOfSelection, target, t);
        m_CursorPos = m_DirectionOfSelection;
    }
    float angle = 0.0f;
    if (m_CursorPos != engine::Vector2::zero) {
        // With x first, the angle starts at the top and grows clockwise: right gives 90, left
        // gives -90 and so 270.
        angle = std::atan2(m_CursorPos.x, m_CursorPos.y) * engine::Mathf::Rad2Deg;
        if (angle < 0.0f) angle += 360.0f;
    }
    if (engine::RectTransform* arrow = m_WheelArrow.Get())
        arrow->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -angle});
    // A pointer that never moved points at no segment: closing the wheel then changes nothing.
    if (m_CursorPos == engine::Vector2::zero) return -1;
    return SlotAtAngle(angle, static_cast<int>(m_WheelSlots.size()));
}

void ItemWheel::HighlightSlot(int index) {
    UI_WheelSlot* slot = WheelSlot(index);
    if (!slot) return;
    slot->SetSlotHighlights(Highlight::Highlighted);
    slot->Select();
    if (UI_WheelSlot* previous = WheelSlot(m_LastHighlightedSlot); previous && previous != slot) {
        // The selected segment keeps its selection when the pointer leaves it and loses only the
        // highlight.
        if (m_LastHighlightedSlot != m_LastSelectedSlot) previous->Deselect();
        previous->SetSlotHighlights(Highlight::Normal);
    }
    m_LastHighlightedSlot = index;
    ShowSlotInformation(index);
}

void ItemWheel::SelectSlot(int index) {
    UI_WheelSlot* slot = WheelSlot(index);
    if (!slot) return;
    // Stands before the test for an unchanged index, so choosing the selected segment again still
    // tries to equip its item.
    if (const ItemSlotPtr* mapped = MappedSlot(index)) {
        if (Vardex::Player* player = Player()) player->EquipItem.Try((*mapped)->Item(), false);
        m_HolsterContainer->SetSelectedSlot(index);
    }
    if (index == m_LastSelectedSlot) return;
    UI_WheelSlot* previous = WheelSlot(m_LastSelectedSlot);
    if (!previous) {
        // An empty segment cannot become the selection; with a previous one, choosing an empty
        // segment clears it instead.
        if (!slot->HasItem()) return;
        slot->Select();
        slot->SetSlotHighlights(Highlight::Highlighted);
        m_LastSelectedSlot = index;
        return;
    }
    if (!slot->HasItem()) {
        previous->Deselect();
        previous->SetSlotHighlights(Highlight::Normal);
        m_LastSelectedSlot = -1;
        return;
    }
    slot->Select();
    slot->SetSlotHighlights(Highlight::Highlighted);
    previous->Deselect();
    previous->SetSlotHighlights(Highlight::Normal);
    m_LastSelectedSlot = index;
}

void ItemWheel::ShowSlotInformation(int index) {
    const ItemSlotPtr* mapped = MappedSlot(index);
    const SaveableItemPtr item = mapped ? (*mapped)->Item() : nullptr;
    if (!item) {
        SetText(m_ItemNameText, "");
        SetText(m_DescriptionText, "");
        return;
    }
    SetText(m_ItemNameText, item->Name());
    const ItemData* data = item->Data();
    SetText(m_DescriptionText, data && data->Descriptions().Count() > 0 ? item->GetDescription(0) : "");
}

void ItemWheel::SetItemWheelState(ItemWheelState state) {
    m_ItemWheelState = state;
    // In InsertItems, Update no longer follows the pointer. The marks are cleared on the segments
    // and in both indices, so that neither names a segment that looks unselected.
    if (state != ItemWheelState::InsertItems) return;
    for (const auto& entry : m_WheelSlots) {
        if (UI_WheelSlot* slot = entry.Get()) {
            slot->Deselect();
            slot->SetSlotHighlights(Highlight::Normal);
        }
    }
    m_LastHighlightedSlot = -1;
    m_LastSelectedSlot = -1;
}

void ItemWheel::PositionSlots() {
    for (size_t i = 0; i < m_WheelSlots.size(); ++i) {
        UI_WheelSlot* slot = m_WheelSlots[i].Get();
        engine::RectTransform* rect = slot ? engine::RectTransform::Of(slot->GetGameObject()) : nullptr;
        if (!rect) continue;
        // Counted counter-clockwise from the right: with spacing 45 and offset 90, segment 2
        // stands at 180 degrees, straight left of the centre.
        const float theta = m_RadialSpacing * static_cast<float>(i) + m_RadialOffset;
        const float radians = theta * engine::Mathf::Deg2Rad;
        rect->SetAnchoredPosition(engine::Vector2{std::cos(radians), std::sin(radians)} * m_RadialDistance);
        // Turned so that its up points away from the centre.
        slot->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, theta - 90.0f});
        // The opposite turn cancels the segment's own, so the icon stays upright.
        if (engine::Transform* icon = slot->GetTransform().Find("Icon"))
            icon->SetLocalEulerAngles({0.0f, 0.0f, 90.0f - theta});
    }
}

}  // namespace Vardex::UserInterface
