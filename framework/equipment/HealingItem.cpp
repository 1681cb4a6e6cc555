/*
 * Runs one timed heal as a routine started by wielding the item. The natural end and an early
 * abort both go through EndHeal, which clears m_IsHealing and stops the player's Healing; the flag
 * also keeps a second heal from starting meanwhile.
 */
#include "framework/equipment/HealingItem.h"

#include "engine/math/Random.h"
#include "framework/core/HealthEventData.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"

namespace Vardex {

void HealingItem::Wield(const std::shared_ptr<SaveableItem>&) {
    if (m_IsHealing) return;
    m_IsHealing = true;
    // Cleared for each heal, so one aborted before the health is given never reports the previous
    // result.
    m_HealDelivered = false;
    EquipmentHandler* handler = Handler();
    if (auto* animator = handler ? handler->Animator() : nullptr) {
        animator->SetFloat("Use Speed",
                           m_HealingSettings.UseAnimSpeed > 0.0f ? m_HealingSettings.UseAnimSpeed : 1.0f);
        animator->SetTrigger("Use");
    }
    StartRoutine([this]() { return Heal(); }, "Heal");
}

engine::Routine HealingItem::Heal() {
    const HealingSettings& s = m_HealingSettings;
    const float delay = s.HealDelay();
    // What is left of GiveHealthDelay after a sped-up animation: delay 2 at speed 2 heals after 1
    // s and closes after 1 more. At speed 0.5 this is -2 and is skipped.
    const float closing = s.GiveHealthDelay - delay;
    EquipmentHandler* handler = Handler();
    if (handler) {
        handler->PlayCameraForces(m_HealingCameraForces);
        handler->PlaySounds(m_HealingAudio);
        if (auto* animator = handler->Animator()) animator->SetTrigger("Use");
    }
    co_await engine::Seconds{delay};
    if (Vardex::Player* player = Player())
        m_HealDelivered = player->ChangeHealth.Try(
            HealthEventData(engine::Random::Range(s.MinHealingAmount, s.MaxHealingAmount)));
    if (closing > 0.0f) co_await engine::Seconds{closing};
    EndHeal();
}

void HealingItem::EndHeal() {
    m_IsHealing = false;  // first: ending Healing equips the previous item, which unwields this one
    if (Vardex::Player* player = Player()) player->Healing.ForceStop();
}

void HealingItem::AbortHeal() {
    if (!m_IsHealing) return;
    StopRoutine("Heal");
    EndHeal();
}

void HealingItem::Unwield() {
    AbortHeal();
}

void HealingItem::OnDestroy() {
    AbortHeal();
}

}  // namespace Vardex
