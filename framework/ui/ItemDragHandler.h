#pragma once
// Drag and drop of items between the item slot views of every item container view below the UIManager.
// While an item is dragged a see-through picture of it follows the pointer and the manager's Dragging and
// DraggingItem read true. Dropped on another slot view, the item goes there: into an empty slot, onto a
// stack of the same item (as many units as fit; the rest stays behind), or it trades places with the
// item there. Each container must accept what it receives, or nothing moves; a drop beside every slot
// leaves the item where it was.

#include <vector>

#include "engine/ui/RectTransform.h"
#include "framework/ui/ItemContainerInterface.h"

namespace Vardex::UserInterface {

class ItemDragHandler : public UserInterfaceBehaviour {
public:
    float m_DragAlpha = 0.75f;

    // Moves, stacks or trades the item of `from` with `to` as a drop does; false when nothing moved.
    static bool TryMoveItem(ItemSlotInterface& from, ItemSlotInterface& to);

    bool IsDragging() const { return m_DraggedSlot.Get() != nullptr; }

    void OnPostAttachment() override;
    void OnDisable() override;

private:
    void OnSlotBeginDrag(engine::PointerEventData* const& data, ItemSlotInterface* const& slot);
    void OnSlotDrag(engine::PointerEventData* const& data, ItemSlotInterface* const& slot);
    void OnSlotEndDrag(engine::PointerEventData* const& data, ItemSlotInterface* const& slot);
    void FollowPointer(const engine::Vector2& screenPosition);
    void EndDrag();
    void Listen(ItemContainerInterface& view, bool listen);

    std::vector<engine::Ref<ItemContainerInterface>> m_Views;
    engine::Ref<ItemSlotInterface> m_DraggedSlot;
    engine::Ref<engine::RectTransform> m_Picture;
};

}  // namespace Vardex::UserInterface
