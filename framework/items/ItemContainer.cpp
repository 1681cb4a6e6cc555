/*
 * Keeps a fixed row of slots and decides what may enter them. Adding passes the filters first;
 * single items are then stored as the object handed in, while larger stacks are spread over the
 * slots as units. Every slot reports to OnSlotChanged, which passes the change on through Changed.
 * Counts are not cached but read from the slots on each query.
 */
#include "framework/items/ItemContainer.h"

#include <algorithm>

#include "framework/items/ItemDatabase.h"

namespace Vardex {

std::shared_ptr<ItemContainer> ItemContainer::Create(std::string name, int size, engine::Transform* parent,
                                                     ItemContainerFlags flag, NameList validCategories,
                                                     NameList requiredProperties) {
    auto container = std::make_shared<ItemContainer>(Key{});
    container->m_Name = std::move(name);
    container->m_Parent = parent;
    container->m_Flag = flag;
    container->m_ValidCategories = std::move(validCategories);
    container->m_RequiredProperties = std::move(requiredProperties);
    // The slots belong to the container, so a strong pointer in their listeners would form a cycle
    // and keep both alive for good.
    const std::weak_ptr<ItemContainer> self = container;
    // A negative size gives no slots; cast without the max it would become a huge number and make
    // reserve throw.
    container->m_Slots.reserve(static_cast<size_t>(std::max(size, 0)));
    for (int i = 0; i < size; ++i) {
        auto slot = std::make_shared<ItemSlot>();
        slot->Changed.AddListener({self, &ItemContainer::OnSlotChanged});
        container->m_Slots.push_back(std::move(slot));
    }
    return container;
}

void ItemContainer::OnSlotChanged(const ItemSlotPtr& slot) {
    try {
        Changed.Send(slot);
    } catch (...) {
        // A listener's failure must not undo or block the change of the slot.
    }
}

bool ItemContainer::AllowsCategory(const std::string& category) const {
    if (!m_ValidCategories || m_ValidCategories->empty()) return true;
    return std::find(m_ValidCategories->begin(), m_ValidCategories->end(), category) !=
           m_ValidCategories->end();
}

// Judges a definition, for units about to be created: it must list every required property by
// name. The other overload asks the item itself, and accepts one without a definition when no
// category filter is set.
bool ItemContainer::AllowsItem(const ItemData* data) const {
    if (!data || !AllowsCategory(data->Category())) return false;
    if (!m_RequiredProperties) return true;
    for (const std::string& required : *m_RequiredProperties) {
        const auto& properties = data->Properties();
        if (std::none_of(properties.begin(), properties.end(),
                         [&](const auto& p) { return p && p->Name() == required; }))
            return false;
    }
    return true;
}

bool ItemContainer::AllowsItem(const SaveableItemPtr& item) const {
    if (!item) return false;
    const ItemData* data = item->Data();
    if (m_ValidCategories && !m_ValidCategories->empty() && (!data || !AllowsCategory(data->Category())))
        return false;
    if (!m_RequiredProperties) return true;
    return std::all_of(m_RequiredProperties->begin(), m_RequiredProperties->end(),
                       [&](const std::string& required) { return item->HasProperty(required); });
}

bool ItemContainer::AddItem(const SaveableItemPtr& item) {
    if (!AllowsItem(item)) return false;
    const int count = item->CurrentStackSize();
    if (count > 1) {
        // The units go into stacks already present or into newly created items, so the object
        // handed in is not in a slot afterwards, even when everything was placed.
        const int added = AddItem(item->Data(), count, &item->Properties());
        // The units placed leave the item; what is left stays with whoever handed it in.
        if (added > 0 && added < count) item->SetCurrentStackSize(count - added);
        return added >= count;
    }
    if (m_Slots.empty()) return false;
    // Brings an out-of-range selection back to a real slot; the empty check above keeps the upper
    // bound from being -1. The selected slot is preferred, then the first free one.
    const int selected = std::clamp(m_SelectedSlot, 0, Count() - 1);
    ItemSlot* target = m_Slots[static_cast<size_t>(selected)]->HasItem()
                           ? nullptr
                           : m_Slots[static_cast<size_t>(selected)].get();
    for (size_t i = 0; !target && i < m_Slots.size(); ++i)
        if (!m_Slots[i]->HasItem()) target = m_Slots[i].get();
    if (!target) return false;
    target->SetItem(item);
    return true;
}

int ItemContainer::AddItem(std::string_view name, int amount, const ItemPropertyList* customProperties) {
    const ItemDatabase* database = ItemDatabase::Default();
    return AddItem(database ? database->GetItemData(name) : nullptr, amount, customProperties);
}

int ItemContainer::AddItem(const ItemData* data, int amount, const ItemPropertyList* customProperties) {
    if (!data || amount < 1 || !AllowsItem(data)) return 0;
    const int present = GetItemCount(data->Name());
    // The stack size limits the whole container, not each slot. With a limit of 30 and 25 present,
    // a request for 10 is cut to 5; at 30 present nothing is added.
    if (present >= data->StackSize()) return 0;
    amount = std::min(amount, data->StackSize() - present);
    int added = 0;
    // One pass in slot order: a free slot that comes before a partly filled stack is used first.
    for (size_t i = 0; i < m_Slots.size() && added < amount; ++i)
        added += AddToSlot(*m_Slots[i], *data, amount - added, customProperties);
    return added;
}

int ItemContainer::AddToSlot(ItemSlot& slot, const ItemData& data, int amount,
                             const ItemPropertyList* customProperties) {
    // Without this check a request for 0 would still create an item of one unit below.
    if (amount < 1) return 0;
    if (slot.HasItem()) return slot.Item()->Name() == data.Name() ? slot.AddToStack(amount) : 0;
    slot.SetItem(SaveableItem::Create(data, 1, customProperties));
    // The item starts with one unit and AddToStack handles the others; the 1 added counts that
    // first unit. The custom properties reach only items created here, not a stack already
    // present.
    return slot.AddToStack(amount - 1) + 1;
}

bool ItemContainer::RemoveItem(const SaveableItemPtr& item) {
    const int position = GetPositionOfItem(item);
    if (position < 0) return false;
    m_Slots[static_cast<size_t>(position)]->SetItem(nullptr);
    return true;
}

int ItemContainer::RemoveItem(std::string_view name, int amount) {
    int removed = 0;
    for (size_t i = 0; i < m_Slots.size() && removed < amount; ++i) {
        ItemSlot& slot = *m_Slots[i];
        if (slot.HasItem() && slot.Item()->Name() == name) removed += slot.RemoveFromStack(amount - removed);
    }
    return removed;
}

int ItemContainer::GetItemCount(std::string_view name) const {
    int count = 0;
    for (const ItemSlotPtr& slot : m_Slots)
        if (slot->HasItem() && slot->Item()->Name() == name) count += slot->Item()->CurrentStackSize();
    return count;
}

int ItemContainer::GetPositionOfItem(const SaveableItemPtr& item) const {
    // Without this a null item could match an empty slot.
    if (!item) return -1;
    // Compares the objects, not their names: another item of the same kind is not a match.
    for (size_t i = 0; i < m_Slots.size(); ++i)
        if (m_Slots[i]->Item() == item) return static_cast<int>(i);
    return -1;
}

bool ItemContainer::ContainerIsFull() const {
    // Partly filled stacks count as occupied, and a container without slots is full.
    return std::all_of(m_Slots.begin(), m_Slots.end(),
                       [](const ItemSlotPtr& slot) { return slot->HasItem(); });
}

}  // namespace Vardex
