#pragma once
// Keeps one of a set of slots selected: the slot released after a press becomes the selection, the
// previous one is deselected, and an optional frame moves onto the selected slot. By default it takes the
// slots below it before its first frame and selects the first.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Message.h"
#include "framework/ui/Slot.h"

namespace Vardex::UserInterface {

class SlotGroup : public engine::Behaviour {
public:
    Message<Slot*> SlotSelected;

    bool m_FindChildrenAtStart = true;
    bool m_SelectFirstChildAtStart = true;
    // Moved onto (made a child of) the selected slot.
    engine::Ref<engine::RectTransform> m_SelectionFrame;

    Slot* SelectedSlot() const { return m_SelectedSlot.Get(); }
    const std::vector<engine::Ref<Slot>>& Slots() const { return m_Slots; }

    void Start() override;

    // Replaces the slots; the old ones are no longer heard and the old selection is deselected.
    void SetSlots(const std::vector<Slot*>& slots);
    void SelectSlot(Slot* slot);

private:
    void OnSlotPointerDown(Slot* const& slot, engine::PointerEventData* const& data);
    void OnSlotPointerUp(Slot* const& slot, engine::PointerEventData* const& data);

    std::vector<engine::Ref<Slot>> m_Slots;
    engine::Ref<Slot> m_SelectedSlot;
    engine::Ref<Slot> m_PointerDownSlot;
};

}  // namespace Vardex::UserInterface
