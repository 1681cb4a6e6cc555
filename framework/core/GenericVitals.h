#pragma once
// The owner of a creature's health: it installs itself as the tryer of the entity's ChangeHealth (the
// only way health changes in play), applies the damage resistance, keeps health within 0 to 100 and lets
// health grow back after a pause. A dead creature (health exactly 0) takes neither damage nor healing.
//
// Health starts at m_MaxHealth; the ceiling of every change is LivingEntity::kMaxHealth (100), so a
// creature that starts above 100 is brought down to 100 by its next change.

#include "engine/audio/AudioSource.h"
#include "framework/core/DamageResistance.h"
#include "framework/core/HealthEventData.h"
#include "framework/core/LivingEntityComponent.h"
#include "framework/core/StatRegenData.h"

namespace Vardex {

class GenericVitals : public LivingEntityComponent {
public:
    DamageResistance m_DamageResistance;
    // The health given at start.
    float m_MaxHealth = 100.0f;
    StatRegenData m_HealthRegeneration;
    // Plays the vitals' sounds.
    engine::Ref<engine::AudioSource> m_AudioSource;

    // The tryer of ChangeHealth. Refuses changes of a dead creature, healing at full health and deltas that
    // are not finite numbers; scales damage by the resistance to its type; restarts the regeneration pause
    // after damage.
    virtual bool Try_ChangeHealth(const HealthEventData& healthEventData);
    void SetOriginalMaxHealth();

    void Start() override;
    void Update() override { RegenerateHealth(); }

protected:
    void InstallHealthTryer();
    // Tries ChangeHealth with this frame's regeneration while the creature is alive and hurt.
    void RegenerateHealth();
};

}  // namespace Vardex
