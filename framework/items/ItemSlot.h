#pragma once
// One place in a container, holding at most one item. Everything that changes the slot, or the item in
// it (its stack count, one of its properties), is announced through Changed with the slot itself, and
// reaches the container's Changed. Slots are shared (std::shared_ptr) and made by their container; the
// slot listens to its item through the delegate's weak owner, so an item that outlives its slot never
// calls into a freed slot.

#include <memory>

#include "framework/core/Message.h"
#include "framework/items/SaveableItem.h"

namespace Vardex {

class ItemSlot : public std::enable_shared_from_this<ItemSlot> {
public:
    Message<std::shared_ptr<ItemSlot>> Changed;

    ItemSlot() = default;
    ItemSlot(const ItemSlot&) = delete;
    ItemSlot& operator=(const ItemSlot&) = delete;

    const SaveableItemPtr& Item() const noexcept { return m_Item; }
    bool HasItem() const noexcept { return m_Item != nullptr; }

    // Stores the item (or empties the slot with null), moves the listening over and sends Changed.
    void SetItem(SaveableItemPtr item);
    // Adds up to `amount` units to the item's stack, at most up to its definition's StackSize; the units
    // added (0 without an item, for a definition that does not stack, or for an amount below 1).
    int AddToStack(int amount);
    // Removes up to `amount` units; a slot whose whole stack is taken is emptied. The units removed.
    int RemoveFromStack(int amount);

private:
    void NotifyChanged() { Changed.Send(shared_from_this()); }
    void OnPropertyChanged(const ItemProperty::Value&) { NotifyChanged(); }

    SaveableItemPtr m_Item;
};

using ItemSlotPtr = std::shared_ptr<ItemSlot>;

}  // namespace Vardex
