#pragma once
// An entity's items: a list of containers built from settings when the inventory wakes (a holster, an
// ammunition pouch, a backpack), plus containers attached later. It answers item queries across its
// containers, announces every change of any of them through ContainerChanged, and drops items into the
// world as pickups: on request, and every item when the entity dies.
//
//   auto* inventory = player->Inventory();                    // the bus holds it (framework/core)
//   inventory->AddItem("9mm Rounds", 30, ItemContainerFlags::AmmoPouch);
//   int rounds = inventory->GetItemCount("9mm Rounds");       // over all containers
//   inventory->TryDropItem(player->EquippedItem.Get(), true);
//
// Queries walk the containers in order; flags select containers as ItemContainerFlags says. A dropped
// item keeps living in the pickup that represents it. When it wakes on an entity whose m_Inventory is
// not set, the inventory sets itself there.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "framework/core/LivingEntityComponent.h"
#include "framework/core/Message.h"
#include "framework/core/SoundPlayer.h"
#include "framework/items/ContainerGenerator.h"
#include "framework/items/ItemContainer.h"

namespace Vardex {

class Inventory : public LivingEntityComponent {
public:
    // Any slot of any container of this inventory changed.
    Message<> ContainerChanged;
    std::vector<ContainerGenerator> m_InitialContainers;
    bool m_DropItemsOnDeath = true;
    SoundPlayer m_DropSounds;
    // Entity-local place where dropped items appear; z is also how far a wall in front is looked for.
    engine::Vector3 m_DropOffset{0.0f, 0.0f, 0.8f};
    float m_DropAngularFactor = 150.0f;
    float m_DropSpeed = 8.0f;
    engine::LayerMask m_WallsLayer{engine::LayerMask::Bit(engine::LayerMask::Default)};

    Inventory() = default;
    // Copies the settings; the copy builds containers of its own.
    Inventory(const Inventory& other);

    void Awake() override;

    // Every container, the built ones first.
    const std::vector<ItemContainerPtr>& Containers();
    // Attaches (true) a container not yet attached, or detaches (false) an attached one.
    void AddContainer(const ItemContainerPtr& container, bool add);
    bool HasContainerWithFlags(ItemContainerFlags flags) { return GetContainerWithFlags(flags) != nullptr; }
    ItemContainerPtr GetContainerWithFlags(ItemContainerFlags flags);
    ItemContainerPtr GetContainerWithName(std::string_view name);
    // Into the first container matching the flags only; the units added.
    int AddItem(std::string_view itemName, int amountToAdd, ItemContainerFlags flags);
    // Into the matching containers in turn; what one cannot take goes on to the next. True when all of it
    // was stored.
    bool AddItem(const SaveableItemPtr& item, ItemContainerFlags flags);
    bool RemoveItem(const SaveableItemPtr& item);
    // From the matching containers in turn; the units removed.
    int RemoveItems(std::string_view itemName, int amountToRemove, ItemContainerFlags flags);
    // Over all containers, whatever their flags.
    int GetItemCount(std::string_view itemName);
    // The slot holding the object, among the containers built from the settings; null when none.
    ItemSlotPtr GetItemSlot(const SaveableItemPtr& item);
    // Puts the item into the world in front of the entity as its pickup. Refused (false) without an item,
    // for an item whose definition has no world template, or when asked to remove it first and no
    // container holds it.
    bool TryDropItem(const SaveableItemPtr& item, bool tryRemoveFromContainers);

private:
    void EnsureContainers();
    void OnContainerChanged(const ItemSlotPtr& slot);
    void OnDeath();
    void DropItem(const SaveableItemPtr& item, const ItemData& data, float heightFactor);

    std::vector<ItemContainerPtr> m_SavableContainers;
    std::vector<ItemContainerPtr> m_AllContainers;
    bool m_ContainersBuilt = false;
};

}  // namespace Vardex
