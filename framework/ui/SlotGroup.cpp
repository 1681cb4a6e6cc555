/*
 * Holds a list of slots, listens to their pointer messages and moves the selection on release.
 * Selections made by Start, by a pointer or by a caller run through SelectSlot, so the old slot is
 * deselected, the frame moved and SlotSelected sent in the same order. SetSlots clears the
 * selection without sending that message.
 */
#include "framework/ui/SlotGroup.h"

#include "engine/core/GameObject.h"

namespace Vardex::UserInterface {

void SlotGroup::Start() {
    if (!m_FindChildrenAtStart) return;
    SetSlots(GetGameObject().GetComponentsInChildren<Slot>());
    if (m_SelectFirstChildAtStart && !m_Slots.empty()) SelectSlot(m_Slots.front().Get());
}

void SlotGroup::SetSlots(const std::vector<Slot*>& slots) {
    // Old listeners go first, so a slot that is in both lists is not heard twice.
    for (const auto& entry : m_Slots) {
        if (Slot* slot = entry.Get()) {
            slot->PointerDown.RemoveListener({this, &SlotGroup::OnSlotPointerDown});
            slot->PointerUp.RemoveListener({this, &SlotGroup::OnSlotPointerUp});
        }
    }
    if (Slot* selected = m_SelectedSlot.Get()) selected->Deselect();
    m_SelectedSlot = nullptr;
    m_Slots.clear();
    for (Slot* slot : slots) {
        if (!slot) continue;
        m_Slots.emplace_back(slot);
        slot->PointerDown.AddListener({this, &SlotGroup::OnSlotPointerDown});
        slot->PointerUp.AddListener({this, &SlotGroup::OnSlotPointerUp});
    }
}

void SlotGroup::SelectSlot(Slot* slot) {
    if (!slot) return;
    // Selecting the current slot again deselects and reselects it, and SlotSelected is sent again.
    if (Slot* previous = m_SelectedSlot.Get()) previous->Deselect();
    slot->Select();
    m_SelectedSlot = slot;
    if (engine::RectTransform* frame = m_SelectionFrame.Get()) {
        frame->GetGameObject().SetActive(true);
        frame->GetTransform().SetParent(&slot->GetTransform(), false);
        // A zero offset puts the frame at its anchor point in the new parent.
        frame->SetAnchoredPosition({0.0f, 0.0f});
    }
    SlotSelected.Send(slot);
}

void SlotGroup::OnSlotPointerDown(Slot* const& slot, engine::PointerEventData* const&) {
    m_PointerDownSlot = slot;
}

void SlotGroup::OnSlotPointerUp(Slot* const& slot, engine::PointerEventData* const&) {
    SelectSlot(slot);
}

}  // namespace Vardex::UserInterface
