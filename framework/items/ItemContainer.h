#pragma once
// A fixed row of item slots with a name, a purpose flag and optional filters: the categories it accepts
// and the properties every accepted item must have. It holds at most one full stack's worth of each
// stacking item; single items (a gun, a flashlight) are stored as the very objects handed in.
//
//   auto pouch = ItemContainer::Create("Pouch", 6, nullptr, ItemContainerFlags::AmmoPouch, {{"Ammunition"}});
//   pouch->AddItem("9mm Rounds", 30);     // units added
//   pouch->Changed.AddListener(...);      // any slot changed
//
// AddItem(SaveableItem) of a stack answers true only when every unit was placed; units that were placed
// are taken off the item's stack, so a caller keeps the rest (a pickup stays in the world with it).
// Containers are shared (std::shared_ptr, made by Create); they hear their slots through the delegate's
// weak owner. Exceptions thrown by the container's listeners are caught and ignored.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/core/Message.h"
#include "framework/items/ItemContainerFlags.h"
#include "framework/items/ItemData.h"
#include "framework/items/ItemSlot.h"
#include "framework/items/SaveableItem.h"

namespace Vardex {

class ItemContainer : public std::enable_shared_from_this<ItemContainer> {
    struct Key {};

public:
    using NameList = std::optional<std::vector<std::string>>;

    // A slot of this container changed.
    Message<ItemSlotPtr> Changed;

    // A container of `size` empty slots (none for a size below 1). Without a category list every category
    // passes, and so does every category with an empty one; without a property list nothing is required.
    static std::shared_ptr<ItemContainer> Create(std::string name, int size, engine::Transform* parent,
                                                 ItemContainerFlags flag,
                                                 NameList validCategories = std::nullopt,
                                                 NameList requiredProperties = std::nullopt);
    explicit ItemContainer(Key) {}
    ItemContainer(const ItemContainer&) = delete;
    ItemContainer& operator=(const ItemContainer&) = delete;

    int SelectedSlot() const noexcept { return m_SelectedSlot; }
    void SetSelectedSlot(int index) noexcept { m_SelectedSlot = index; }
    engine::Transform* Parent() const { return m_Parent.Get(); }
    const std::string& Name() const noexcept { return m_Name; }
    ItemContainerFlags Flag() const noexcept { return m_Flag; }
    const std::vector<ItemSlotPtr>& Slots() const noexcept { return m_Slots; }
    int Count() const noexcept { return static_cast<int>(m_Slots.size()); }
    const ItemSlotPtr& operator[](int index) const { return m_Slots[static_cast<size_t>(index)]; }
    auto begin() const noexcept { return m_Slots.begin(); }
    auto end() const noexcept { return m_Slots.end(); }
    const NameList& ValidCategories() const noexcept { return m_ValidCategories; }
    const NameList& RequiredProperties() const noexcept { return m_RequiredProperties; }
    bool IsExpanded() const noexcept { return m_IsExpanded; }
    void SetIsExpanded(bool expanded) noexcept { m_IsExpanded = expanded; }

    // A single item goes in itself: into the selected slot when it is empty, else the first empty one. A
    // stack is added by definition; the units placed leave the item's stack. True when all of it is in.
    bool AddItem(const SaveableItemPtr& item);
    // Units added, at most what makes one full stack in the container.
    int AddItem(std::string_view name, int amount, const ItemPropertyList* customProperties = nullptr);
    int AddItem(const ItemData* data, int amount, const ItemPropertyList* customProperties = nullptr);
    // Empties the first slot that holds exactly this object.
    bool RemoveItem(const SaveableItemPtr& item);
    // Units of that item removed, slot by slot.
    int RemoveItem(std::string_view name, int amount);
    bool ContainsItem(const SaveableItemPtr& item) const { return GetPositionOfItem(item) >= 0; }
    int GetItemCount(std::string_view name) const;
    bool AllowsItem(const ItemData* data) const;
    bool AllowsItem(const SaveableItemPtr& item) const;
    // Slot index of the object, or -1.
    int GetPositionOfItem(const SaveableItemPtr& item) const;
    // Every slot holds an item (also true for a container of no slots).
    bool ContainerIsFull() const;
    int AddToSlot(ItemSlot& slot, const ItemData& data, int amount, const ItemPropertyList* customProperties);

private:
    bool AllowsCategory(const std::string& category) const;
    void OnSlotChanged(const ItemSlotPtr& slot);

    int m_SelectedSlot = 0;
    engine::Ref<engine::Transform> m_Parent;
    std::string m_Name;
    ItemContainerFlags m_Flag = ItemContainerFlags::Storage;
    std::vector<ItemSlotPtr> m_Slots;
    NameList m_ValidCategories;
    NameList m_RequiredProperties;
    bool m_IsExpanded = true;
};

using ItemContainerPtr = std::shared_ptr<ItemContainer>;

// A container and one of its slots, as the item interface passes them around.
struct NestedContainer {
    ItemContainerPtr Container;
    ItemSlotPtr Slot;
};

}  // namespace Vardex
