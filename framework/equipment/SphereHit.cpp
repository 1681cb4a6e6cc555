/*
 * Resolves one strike within a single call: sweep, surface effect, push, damage, camera kick. It
 * changes none of its own fields, so one set of values can serve many strikes or be built just for
 * one.
 */
#include "framework/equipment/SphereHit.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/HealthEventData.h"
#include "framework/core/IDamageable.h"
#include "framework/core/LivingEntity.h"
#include "framework/core/SurfaceManager.h"
#include "framework/equipment/EquipmentHandler.h"

namespace Vardex {

IDamageable* SphereHit::Cast(const engine::Transform& camera, EquipmentHandler* handler,
                             LivingEntity* source) const {
    engine::RaycastHit hit;
    const engine::Vector3 forward = camera.Forward();
    if (!engine::Physics::SphereCast(camera.Position(), CastRadius, forward, hit, CastDistance, HitMask.value,
                                     engine::QueryTriggerInteraction::Ignore))
        return nullptr;
    SurfaceManager::SpawnEffect(hit, ImpactEffect, 1.0f);
    // The push needs only a rigidbody, so loose objects that can't be damaged still move.
    if (engine::Rigidbody* body = hit.rigidbody.Get())
        body->AddForceAtPosition(forward * ImpactForcePerHit, hit.point, engine::ForceMode::Impulse);
    engine::Collider* collider = hit.collider.Get();
    IDamageable* damageable = collider ? collider->GetComponent<IDamageable>() : nullptr;
    // Damage goes in as a negative amount, and no surface normal is passed on.
    if (damageable)
        damageable->TakeDamage(HealthEventData(-DamagePerHit, DamageType, hit.point, forward,
                                               ImpactForcePerHit, engine::Vector3::zero, source));
    // Played for whatever was hit, damageable or not; without a handler only the kick is left out.
    if (handler) handler->PlayCameraForce(ImpactCamForce);
    return damageable;
}

}  // namespace Vardex
