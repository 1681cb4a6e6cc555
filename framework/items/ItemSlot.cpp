/*
 * Keeps the slot's listeners on its current item and changes that item's stack. Announcing a
 * change needs the slot to be owned by a shared_ptr.
 */
#include "framework/items/ItemSlot.h"

#include <algorithm>

namespace Vardex {

void ItemSlot::SetItem(SaveableItemPtr item) {
    const std::weak_ptr<ItemSlot> self = weak_from_this();
    // The old item may live on elsewhere; still listening to it would announce its changes as this
    // slot's.
    if (m_Item) {
        m_Item->PropertyChanged.RemoveListener({self, &ItemSlot::OnPropertyChanged});
        m_Item->StackChanged.RemoveListener({self, &ItemSlot::NotifyChanged});
    }
    m_Item = std::move(item);
    if (m_Item) {
        m_Item->PropertyChanged.AddListener({self, &ItemSlot::OnPropertyChanged});
        m_Item->StackChanged.AddListener({self, &ItemSlot::NotifyChanged});
    }
    NotifyChanged();
}

int ItemSlot::AddToStack(int amount) {
    if (!m_Item || amount < 1) return 0;
    const ItemData* data = m_Item->Data();
    if (!data || data->StackSize() < 2) return 0;
    const int before = m_Item->CurrentStackSize();
    // Capping `amount` first keeps a huge one from overflowing the sum; the max below leaves a
    // stack already over the limit as it is.
    const int after = std::min(before + std::min(amount, data->StackSize()), data->StackSize());
    m_Item->SetCurrentStackSize(std::max(after, before));
    return m_Item->CurrentStackSize() - before;
}

int ItemSlot::RemoveFromStack(int amount) {
    if (!m_Item || amount < 1) return 0;
    const int count = m_Item->CurrentStackSize();
    if (amount < count) {
        m_Item->SetCurrentStackSize(count - amount);  // the slot announces it through StackChanged
        return amount;
    }
    SetItem(nullptr);
    return count;
}

}  // namespace Vardex
