/*
 * Follows one drag at a time through the messages of the container views. The begin message makes
 * the picture and remembers the slot view, drag messages move the picture, and the end message
 * finds the view under the pointer and passes both to TryMoveItem. EndDrag is the shared clean-up,
 * run before a new drag, after a drop and on disabling.
 */
#include "framework/ui/ItemDragHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Canvas.h"
#include "framework/core/Player.h"
#include "framework/ui/UIManager.h"

namespace Vardex::UserInterface {

namespace {
// The container a slot view shows; none for a view outside every container view.
ItemContainer* ContainerOf(const ItemSlotInterface& view) {
    const ItemContainerInterface* parent = view.Parent();
    // HasContainer is asked first because ItemContainer logs an error when there is none.
    return parent && parent->HasContainer() ? parent->ItemContainer().get() : nullptr;
}

void SetDragging(UIManager* manager, bool dragging) {
    if (!manager) return;
    manager->Dragging.Set(dragging);
    manager->DraggingItem.Set(dragging);
}
}  // namespace

// The refusals for slots and containers come before the first write, so a refused move leaves both
// slots untouched.
bool ItemDragHandler::TryMoveItem(ItemSlotInterface& from, ItemSlotInterface& to) {
    if (&from == &to || !from.HasItem()) return false;
    if (!to.IsLinked()) return false;
    const ItemSlotPtr& source = from.ItemSlot();
    const ItemSlotPtr& target = to.ItemSlot();
    ItemContainer* sourceContainer = ContainerOf(from);
    ItemContainer* targetContainer = ContainerOf(to);
    // Two different views may show the same slot, which comparing the views alone would not catch.
    if (source == target || !sourceContainer || !targetContainer) return false;
    // Both items are held in local pointers, because the slots are overwritten below.
    const SaveableItemPtr moved = source->Item();
    const SaveableItemPtr there = target->Item();
    if (!targetContainer->AllowsItem(moved)) return false;
    if (!there) {
        // Emptied first, so the item does not sit in two slots at once.
        source->SetItem(nullptr);
        target->SetItem(moved);
        return true;
    }
    // If five units are dragged and AddToStack takes two, two are removed from the source and
    // three stay. If it takes none, the drop fails; the two stacks do not trade places.
    if (there->Name() == moved->Name() && there->Data() && there->Data()->StackSize() > 1) {
        const int added = target->AddToStack(moved->CurrentStackSize());
        if (added > 0) source->RemoveFromStack(added);
        return added > 0;
    }
    // The first check covered the dragged item; a trade also sends the other one back to the
    // source container.
    if (!sourceContainer->AllowsItem(there)) return false;
    source->SetItem(there);
    target->SetItem(moved);
    return true;
}

void ItemDragHandler::Listen(ItemContainerInterface& view, bool listen) {
    // Adding and removing build the same object and method pairs, so a removal names exactly what
    // was added. Listener and message match by position in the two arrays.
    const Listener<engine::PointerEventData*, ItemSlotInterface*> listeners[] = {
        {this, &ItemDragHandler::OnSlotBeginDrag},
        {this, &ItemDragHandler::OnSlotDrag},
        {this, &ItemDragHandler::OnSlotEndDrag}};
    Message<engine::PointerEventData*, ItemSlotInterface*>* messages[] = {&view.SlotBeginDrag, &view.SlotDrag,
                                                                          &view.SlotEndDrag};
    for (int i = 0; i < 3; ++i) {
        if (listen)
            messages[i]->AddListener(listeners[i]);
        else
            messages[i]->RemoveListener(listeners[i]);
    }
}

void ItemDragHandler::OnPostAttachment() {
    // A second attachment first drops the earlier subscriptions; otherwise one drag would be
    // handled twice.
    for (const auto& entry : m_Views)
        if (ItemContainerInterface* view = entry.Get()) Listen(*view, false);
    m_Views.clear();
    UIManager* manager = Manager();
    if (!manager) return;
    for (ItemContainerInterface* view :
         manager->GetGameObject().GetComponentsInChildren<ItemContainerInterface>(true)) {
        m_Views.emplace_back(view);
        Listen(*view, true);
    }
}

void ItemDragHandler::OnDisable() {
    EndDrag();
}

void ItemDragHandler::OnSlotBeginDrag(engine::PointerEventData* const& data, ItemSlotInterface* const& slot) {
    // Ends a drag that never got its end message, so that its picture does not stay behind.
    EndDrag();
    if (!slot || !slot->HasItem()) return;
    UIManager* manager = Manager();
    engine::Canvas* canvas = manager ? manager->Canvas() : nullptr;
    m_Picture = slot->GetItemUI(slot->Item(), m_DragAlpha, canvas ? &canvas->GetTransform() : nullptr);
    if (engine::RectTransform* picture = m_Picture.Get()) {
        const engine::Vector2 size = engine::RectTransform::Of(slot->GetGameObject())->Size();
        // With both anchors in one corner the size delta is the full size, and the anchored
        // position counts from the canvas's lower left corner, as FollowPointer expects. As last
        // sibling the picture is drawn over the others.
        picture->SetAnchors(engine::Vector2::zero, engine::Vector2::zero);
        picture->SetSizeDelta(size);
        picture->GetTransform().SetAsLastSibling();
    }
    m_DraggedSlot = slot;
    FollowPointer(data->position);
    SetDragging(manager, true);
}

void ItemDragHandler::OnSlotDrag(engine::PointerEventData* const& data, ItemSlotInterface* const& slot) {
    if (slot == m_DraggedSlot.Get()) FollowPointer(data->position);
}

void ItemDragHandler::OnSlotEndDrag(engine::PointerEventData* const& data, ItemSlotInterface* const& slot) {
    ItemSlotInterface* dragged = m_DraggedSlot.Get();
    if (!dragged || slot != dragged) return;
    engine::GameObject* under = data->pointerCurrentRaycast.gameObject.Get();
    // The pointer may hit a child of the slot view, such as its icon, so the view is searched for
    // in the parents.
    if (ItemSlotInterface* target = under ? under->GetComponentInParent<ItemSlotInterface>() : nullptr)
        TryMoveItem(*dragged, *target);
    EndDrag();
}

void ItemDragHandler::FollowPointer(const engine::Vector2& screenPosition) {
    engine::RectTransform* picture = m_Picture.Get();
    if (!picture) return;
    UIManager* manager = Manager();
    engine::Canvas* canvas = manager ? manager->Canvas() : nullptr;
    // Screen pixels become canvas units: at a scale of 2, pixel 960 lies at 480. A scale of zero
    // or less counts as 1, which avoids dividing by zero.
    const float scale = canvas ? canvas->AppliedScaleFactor() : 1.0f;
    picture->SetAnchoredPosition(screenPosition / (scale > 0.0f ? scale : 1.0f));
}

// Can be called with no drag in progress: there is no picture to destroy then, and the manager's
// flags are left alone.
void ItemDragHandler::EndDrag() {
    if (engine::RectTransform* picture = m_Picture.Get()) engine::Destroy(&picture->GetGameObject());
    m_Picture = nullptr;
    if (m_DraggedSlot.Get()) SetDragging(Manager(), false);
    m_DraggedSlot = nullptr;
}

}  // namespace Vardex::UserInterface
