/*
 * Connects the player's Healing to the inventory and the equipped item. The start tryer finds a
 * healing item, equips it and remembers its name together with what was held before; the stop
 * listener uses both to consume a unit and equip the earlier item again. Those two fields carry
 * the state from start to stop.
 */
#include "framework/equipment/HealsManager.h"

#include "engine/core/GameObject.h"
#include "framework/core/Player.h"
#include "framework/equipment/FPItemDatabase.h"
#include "framework/equipment/HealingItem.h"
#include "framework/items/Inventory.h"

namespace Vardex {

namespace {
bool IsHealingItem(const SaveableItem& item) {
    const engine::GameObject* fpTemplate = FPItemDatabase::Default()->GetItem(item.Name()).m_FPItemData.Get();
    return fpTemplate && fpTemplate->GetComponent<HealingItem>();
}

HealingItem* HeldHealingItem(const Vardex::Player& player) {
    return dynamic_cast<HealingItem*>(player.ActiveEquipmentItem.Get().Get());
}
}  // namespace

void HealsManager::Awake() {
    if (Vardex::Player* player = Player()) {
        player->Healing.AddStartTryer({this, &HealsManager::TryStart_Healing});
        player->Healing.AddStopListener({this, &HealsManager::OnStop_Healing});
        // Kept so that OnDestroy removes the listener from the same player it was added to.
        m_ListenedPlayer = player;
    }
}

void HealsManager::OnDestroy() {
    if (auto* player = static_cast<Vardex::Player*>(m_ListenedPlayer.Get()))
        player->Healing.RemoveStopListener({this, &HealsManager::OnStop_Healing});
}

std::shared_ptr<SaveableItem> HealsManager::FindHealingItem() {
    Vardex::Player* player = Player();
    Inventory* inventory = player ? player->Inventory() : nullptr;
    if (!inventory || !inventory->HasContainerWithFlags(ItemContainerFlags::Storage)) return nullptr;
    const ItemContainerPtr container = inventory->GetContainerWithName(m_HealsContainerName);
    if (!container) return nullptr;
    // The first match in slot order wins; an item counts as healing by its first-person template,
    // not by its name or category.
    for (const ItemSlotPtr& slot : *container)
        if (slot && slot->HasItem() && IsHealingItem(*slot->Item())) return slot->Item();
    return nullptr;
}

bool HealsManager::TryStart_Healing() {
    Vardex::Player* player = Player();
    if (!player) return false;
    if ((player->Run.Active() && !m_HealWhileRunning) ||
        (player->Health.Get() >= LivingEntity::kMaxHealth && !m_HealWithMaxHealth) ||
        player->Healing.Active())
        return false;
    const std::shared_ptr<SaveableItem> medkit = FindHealingItem();
    if (!medkit) return false;
    player->Reload.ForceStop();
    player->Aim.ForceStop();
    // Read before equipping, since EquipItem changes what EquippedItem holds.
    std::shared_ptr<SaveableItem> before = player->EquippedItem.Get();
    if (!player->EquipItem.Try(medkit, false)) return false;
    // Stored only once the equip has succeeded, so a refused start leaves both fields untouched.
    m_HealingItemName = medkit->Name();
    m_ItemBeforeHealing = std::move(before);
    return true;
}

void HealsManager::OnStop_Healing() {
    Vardex::Player* player = Player();
    if (!player) return;
    // Looked up before the earlier item is equipped below, because HealDelivered can only be asked
    // of the healing item while it is still the active one.
    const HealingItem* held = HeldHealingItem(*player);
    if (held && held->HealDelivered() && !m_HealingItemName.empty())
        if (Inventory* inventory = player->Inventory())
            inventory->RemoveItems(m_HealingItemName, 1, ItemContainerFlags::Storage);
    m_HealingItemName.clear();
    // Moving empties the member before EquipItem runs, so the manager keeps no reference to the
    // old item.
    const std::shared_ptr<SaveableItem> before = std::move(m_ItemBeforeHealing);
    player->EquipItem.Try(before, false);
}

}  // namespace Vardex
