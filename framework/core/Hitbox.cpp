/*
 * Passes hits on a body part to its creature's ChangeHealth and pushes the part's rigid body once
 * health is 0. TakeDamage invokes its events, tries the damage and then reads health again, so the
 * killing hit also pushes. Collisions play one impact sound, which a respawn arms again.
 */
#include "framework/core/Hitbox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "framework/core/LivingEntity.h"

namespace Vardex {

void Hitbox::Awake() {
    m_Collider = GetComponent<engine::Collider>();
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    m_ParentEntity = GetComponentInParent<LivingEntity>(true);
    if (LivingEntity* entity = m_ParentEntity.Get()) entity->Respawn.AddListener({this, &Hitbox::OnRespawn});
}

void Hitbox::TakeDamage(const HealthEventData& damageData) {
    if (!Enabled()) return;
    m_OnDamageEvent.Invoke(damageData);
    m_OnDamageEventSimple.Invoke(damageData.Delta);

    LivingEntity* entity = m_ParentEntity.Get();
    if (!entity) return;
    if (entity->Health.Get() > 0.0f) {
        // The multiplier goes onto a copy: a hit of -20 with multiplier 2 tries -40, while the
        // push below uses the original impulse.
        HealthEventData scaled = damageData;
        scaled.Delta *= m_DamageMultiplier;
        entity->ChangeHealth.Try(scaled);
    }
    // A dead creature's body parts take the hit as a push (this hit killed it, or it was dead already).
    if (entity->Health.Get() == 0.0f) {
        if (engine::Rigidbody* body = m_Rigidbody.Get())
            body->AddForceAtPosition(damageData.HitDirection * damageData.HitImpulse, damageData.HitPoint,
                                     engine::ForceMode::Impulse);
    }
}

void Hitbox::OnCollisionEnter(const engine::Collision& collision) {
    engine::Rigidbody* body = m_Rigidbody.Get();
    if (!body || body->IsKinematic() || m_HitboxImpact) return;
    // Comparing squares avoids a root; a limit of 5 is a speed of about 2.24.
    if (collision.relativeVelocity.SqrMagnitude() <= kGroundImpactSqrSpeed) return;
    m_GroundImpactSound.PlayAtPosition(ItemSelection::Method::RandomExcludeLast, GetTransform().Position(),
                                       1.0f);
    m_HitboxImpact = true;
}

}  // namespace Vardex
