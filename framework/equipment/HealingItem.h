#pragma once
// A medkit or a syringe: wielding it heals the player once, after the use animation's delay
// (GiveHealthDelay / UseAnimSpeed), then ends the player's Healing. Unwielding it plays nothing. When it
// is unwielded or destroyed before the heal is over (a swap, a pickup), it ends Healing at once without
// healing, so Healing can never stay on. A UseAnimSpeed of 0 or less counts as 1.
//
// HealsManager equips it when Healing starts and consumes a unit only when HealDelivered().

#include <vector>

#include "engine/core/Routine.h"
#include "framework/equipment/DelayedSound.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/player/DelayedCameraForce.h"

namespace Vardex {

class HealingSettings {
public:
    float UseAnimSpeed = 1.0f;
    float HealTime = 0.0f;  // kept with the settings; nothing reads it
    float GiveHealthDelay = 0.0f;
    float MinHealingAmount = 0.0f;
    float MaxHealingAmount = 0.0f;

    // GiveHealthDelay / UseAnimSpeed, the speed taken as 1 when it is 0 or less.
    float HealDelay() const { return GiveHealthDelay / (UseAnimSpeed > 0.0f ? UseAnimSpeed : 1.0f); }
};

class HealingItem : public EquipmentItem {
public:
    HealingSettings m_HealingSettings;
    std::vector<DelayedCameraForce> m_HealingCameraForces;
    std::vector<DelayedSound> m_HealingAudio;

    bool IsHealing() const noexcept { return m_IsHealing; }
    // The health was given in the heal this item ran last.
    bool HealDelivered() const noexcept { return m_HealDelivered; }

    void Wield(const std::shared_ptr<SaveableItem>& item) override;
    void Unwield() override;
    void OnDestroy() override;

private:
    engine::Routine Heal();
    // Ends Healing early when a heal is still under way.
    void AbortHeal();
    void EndHeal();

    bool m_IsHealing = false;
    bool m_HealDelivered = false;
};

}  // namespace Vardex
