#pragma once
// Turns the player's Healing into an action: on the player, it approves Healing when a healing item is in
// the heals container (and the player may heal now), equips that item, and when Healing ends consumes one
// unit of it (only if the heal was given) and equips the item held before.
//
// Healing is refused when running (unless m_HealWhileRunning), at full health (unless
// m_HealWithMaxHealth), while already healing, without a Storage container, when the heals container has
// no item whose first-person template is a HealingItem, or when that item cannot be equipped.

#include <memory>
#include <string>

#include "framework/core/PlayerComponent.h"
#include "framework/items/SaveableItem.h"

namespace Vardex {

class HealsManager : public PlayerComponent {
public:
    std::string m_HealsContainerName = "Backpack";
    bool m_HealWhileRunning = false;
    bool m_HealWithMaxHealth = false;

    void Awake() override;
    void OnDestroy() override;

private:
    bool TryStart_Healing();
    void OnStop_Healing();
    std::shared_ptr<SaveableItem> FindHealingItem();

    engine::Ref<engine::Behaviour> m_ListenedPlayer;
    // The medkit being used and the item held before it.
    std::string m_HealingItemName;
    std::shared_ptr<SaveableItem> m_ItemBeforeHealing;
};

}  // namespace Vardex
