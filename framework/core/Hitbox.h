#pragma once
// A damage receiver on one collider of a creature's body (head, torso, a limb): it passes every hit on to
// the creature's ChangeHealth, scaled by its own multiplier (a head takes more), and once the creature is
// dead it pushes its body part instead. A ragdoll part that hits the ground hard plays its impact sound,
// once per life.
//
// A hitbox without a rigid body (a plain collider on an animated body) still passes damage on; it just
// has nothing to push and no ground impact.

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/HealthEventData.h"
#include "framework/core/IDamageable.h"
#include "framework/core/SceneEvent.h"
#include "framework/core/SoundPlayer.h"

namespace Vardex {

class LivingEntity;

class Hitbox : public engine::Behaviour, public IDamageable {
public:
    // A contact faster than this (squared relative speed) is a hard ground impact.
    static constexpr float kGroundImpactSqrSpeed = 5.0f;

    float m_DamageMultiplier = 1.0f;
    SoundPlayer m_GroundImpactSound;
    // Told of every damage received, as received.
    SceneEvent<HealthEventData> m_OnDamageEvent;
    SceneEvent<float> m_OnDamageEventSimple;

    void TakeDamage(const HealthEventData& damageData) override;
    LivingEntity* GetEntity() override { return m_ParentEntity.Get(); }
    engine::Collider* Collider() const { return m_Collider.Get(); }
    // The impact sound has played since the last respawn.
    bool HitboxImpact() const noexcept { return m_HitboxImpact; }

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void OnRespawn() { m_HitboxImpact = false; }

    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<LivingEntity> m_ParentEntity;
    bool m_HitboxImpact = false;
};

}  // namespace Vardex
