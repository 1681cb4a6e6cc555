#pragma once
// Anything that takes damage from weapons, melee and explosions: the hitboxes of a creature's body and
// the destructible objects of the world. Weapons look for it on the collider they hit:
//
//   if (auto* target = hit.collider->GetComponent<IDamageable>()) target->TakeDamage(damage);

#include "framework/core/HealthEventData.h"

namespace Vardex {

class LivingEntity;

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeDamage(const HealthEventData& damageData) = 0;
    // The creature the receiver belongs to, or null (a crate has none).
    virtual LivingEntity* GetEntity() = 0;
};

}  // namespace Vardex
