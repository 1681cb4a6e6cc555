/*
 * Gives every held item its default wield, unwield and aim behaviour and keeps its ammunition
 * figures. Wield binds the item's "Ammo" property, and UpdateAmmoInfo combines that magazine with
 * the rounds found in the player's pouches into CurrentAmmoInfo. The handler must have attached
 * the inventory item before Wield runs.
 */
#include "framework/equipment/EquipmentItem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/EquipmentManager.h"
#include "framework/items/Inventory.h"

namespace Vardex {

EquipmentHandler* EquipmentItem::Handler() const {
    return EHandler();
}

// Idle Index is 0 while aiming, and OnAimEnd sets it back to 1.
void EquipmentItem::OnAimStart() {
    if (auto* animator = Handler() ? Handler()->Animator() : nullptr) animator->SetInteger("Idle Index", 0);
}

void EquipmentItem::OnAimEnd() {
    if (auto* animator = Handler() ? Handler()->Animator() : nullptr) animator->SetInteger("Idle Index", 1);
}

void EquipmentItem::Wield(const std::shared_ptr<SaveableItem>& item) {
    EquipmentHandler* handler = Handler();
    if (!handler) return;
    if (auto* animator = handler->Animator()) {
        animator->SetFloat("Wield Speed", m_BaseAnimation.EquipSpeed);
        animator->Play("Wield");
    }
    const auto& attached = handler->CurrentlyAttachedItem();
    // Read from the handler's attached item, not from the parameter. It is null when nothing is
    // attached.
    m_AmmoProperty = attached ? attached->GetProperty("Ammo") : nullptr;
    if (m_Ammo.NeedAmmoToUse) {
        if (m_AmmoProperty) {
            m_AmmoProperty->AdjustValue(0.0f, 0.0f, static_cast<float>(m_Ammo.Settings.MagazineSize));
        } else {
            engine::Debug::LogError("Wieldable with game object name '" + GetGameObject().Name() +
                                    "' has ammo enabled but no ammo property found on the item.");
        }
        // Runs even without the property, so the published magazine count is then 0 and not a
        // leftover.
        UpdateAmmoInfo();
    }
    handler->PlayCameraForces(m_BaseCamera.EquipCamForces);
    handler->PlaySounds(m_BaseAudio.EquipSounds);
}

void EquipmentItem::Unwield() {
    EquipmentHandler* handler = Handler();
    if (!handler) return;
    // Unequip sounds play on the manager's source instead of the handler's queue, because the next
    // WieldItem empties that queue. The camera forces below do use the queue, so those not yet due
    // are lost at that wield.
    if (auto* manager = handler->EquipmentManager())
        manager->PlayPersistentAudio(m_BaseAudio.UnequipSounds, 1.0f,
                                     ItemSelection::Method::RandomExcludeLast);
    handler->PlayCameraForces(m_BaseCamera.UnequipCamForces);
    if (auto* animator = handler->Animator()) {
        animator->SetTrigger("Unwield");
        animator->SetFloat("Unwield Speed", m_BaseAnimation.UnequipSpeed);
    }
}

void EquipmentItem::UpdateAmmoInfo() {
    if (!m_Ammo.NeedAmmoToUse) return;
    const int inMagazine = m_AmmoProperty ? static_cast<int>(m_AmmoProperty->Val().Current()) : 0;
    // The reserve is capped at StorageSize: with 150 rounds in the pouches and a size of 120 it
    // shows 120. The inner max keeps the upper bound from falling below 0, which std::clamp
    // requires.
    const int inStorage = std::clamp(GetAmmoCount(), 0, std::max(0, m_Ammo.Settings.StorageSize));
    CurrentAmmoInfo.Set({inMagazine, inStorage});
}

int EquipmentItem::TryGetMagazineSize() {
    EquipmentHandler* handler = Handler();
    return handler && handler->CurrentlyAttachedItem() ? m_Ammo.Settings.MagazineSize : 100;
}

int EquipmentItem::GetAmmoCount() {
    auto* player = Player();
    auto* inventory = player ? player->Inventory() : nullptr;
    if (!inventory) return 0;
    // Only the containers rounds are drawn from count as reserve: rounds in a backpack cannot be loaded.
    int count = 0;
    for (const ItemContainerPtr& container : inventory->Containers())
        if (MatchesFlags(container->Flag(), ItemContainerFlags::AmmoPouch))
            count += container->GetItemCount(m_Ammo.Settings.AmmoItem);
    return count;
}

int EquipmentItem::GetAmmoFromInventory(int amount) {
    auto* player = Player();
    auto* inventory = player ? player->Inventory() : nullptr;
    // Draws from the same pouch containers that GetAmmoCount counts, so the reserve never includes
    // rounds a reload cannot reach.
    return inventory ? inventory->RemoveItems(m_Ammo.Settings.AmmoItem, amount, ItemContainerFlags::AmmoPouch)
                     : 0;
}

int EquipmentItem::AddAmmoToInventory(int amount) {
    auto* player = Player();
    auto* inventory = player ? player->Inventory() : nullptr;
    return inventory ? inventory->AddItem(m_Ammo.Settings.AmmoItem, amount, ItemContainerFlags::Storage) : 0;
}

}  // namespace Vardex
