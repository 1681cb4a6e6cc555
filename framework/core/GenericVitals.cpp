/*
 * Filters, scales and clamps each change tried on the entity's ChangeHealth before writing Health.
 * Regeneration takes the same path as a positive delta, so resistance does not scale it. The
 * starting health is the exception: it is set directly, past the tryer.
 */
#include "framework/core/GenericVitals.h"

#include <algorithm>
#include <cmath>

namespace Vardex {

void GenericVitals::InstallHealthTryer() {
    if (LivingEntity* entity = Entity())
        entity->ChangeHealth.SetTryer({this, &GenericVitals::Try_ChangeHealth});
}

void GenericVitals::Start() {
    InstallHealthTryer();
    SetOriginalMaxHealth();
}

void GenericVitals::SetOriginalMaxHealth() {
    if (LivingEntity* entity = Entity()) entity->Health.Set(m_MaxHealth);
}

bool GenericVitals::Try_ChangeHealth(const HealthEventData& healthEventData) {
    LivingEntity* entity = Entity();
    if (!entity) return false;
    const float health = entity->Health.Get();
    float delta = healthEventData.Delta;
    // A NaN would make the health NaN for good: neither alive nor dead.
    if (!std::isfinite(delta)) return false;
    // The exact comparison is reliable because the clamp below stores exactly 0 for a lethal
    // change.
    if (health == 0.0f) return false;
    if (delta > 0.0f && health == LivingEntity::kMaxHealth) return false;
    // A resistance of 0.25 turns -40 into -30. Full resistance leaves zero, which does not pause
    // regeneration but still returns true.
    if (delta < 0.0f) delta *= 1.0f - m_DamageResistance.GetDamageResistance(healthEventData);
    entity->Health.Set(std::clamp(health + delta, 0.0f, LivingEntity::kMaxHealth));
    if (delta < 0.0f) m_HealthRegeneration.Pause();
    return true;
}

void GenericVitals::RegenerateHealth() {
    if (!m_HealthRegeneration.CanRegenerate()) return;
    LivingEntity* entity = Entity();
    if (!entity) return;
    const float health = entity->Health.Get();
    if (health > 0.0f && health < LivingEntity::kMaxHealth)
        entity->ChangeHealth.Try(HealthEventData(m_HealthRegeneration.RegenDelta()));
}

}  // namespace Vardex
