/*
 * Flies a projectile until its ray meets a surface, then settles the impact once. Launch arms it,
 * FixedUpdate probes ahead, and CheckForSurfaces applies the hit and sets m_Done, which ends the
 * probing. If it sticks, C_DoTwang may put a temporary pivot between the projectile and the object
 * it hit. That pivot is the one thing created here that needs its own cleanup.
 */
#include "framework/equipment/ShaftedProjectile.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "framework/core/HealthEventData.h"
#include "framework/core/Hitbox.h"
#include "framework/core/IDamageable.h"
#include "framework/core/LivingEntity.h"
#include "framework/core/SurfaceManager.h"
#include "framework/items/ItemPickup.h"

namespace Vardex {

void ShaftedProjectile::Awake() {
    m_Collider = GetComponent<engine::Collider>();
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    if (auto* trail = m_Trail.Get()) trail->SetEnabled(false);
}

void ShaftedProjectile::Launch(LivingEntity* launcher) {
    if (m_Launched) {
        engine::Debug::LogWarning("Already launched this projectile!");
        return;
    }
    m_Launcher = launcher;
    m_Launched = true;
    if (auto* pickup = m_Pickup.Get()) pickup->SetInteractionEnabled(false);
    // In flight the ray alone finds hits, so the collider stays off until the impact turns it on
    // again.
    if (auto* collider = m_Collider.Get()) collider->SetEnabled(false);
    if (auto* trail = m_Trail.Get()) trail->SetEnabled(true);
    Launched.Send();
}

void ShaftedProjectile::FixedUpdate() {
    if (m_Launched && !m_Done) CheckForSurfaces(GetTransform().Position(), GetTransform().Forward());
}

void ShaftedProjectile::CheckForSurfaces(const engine::Vector3& position, const engine::Vector3& direction) {
    if (m_Done) return;
    engine::RaycastHit hit;
    // The ray has to cover at least the distance flown in one physics step. At 50 units per second
    // and a 0.02 s step that is 1 unit, within the default reach of 2.
    if (!engine::Physics::Raycast(position, direction.Normalized(), hit, m_MaxDistance, m_Mask.value,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    SurfaceManager::SpawnEffect(hit, SurfaceEffects::Stab, 1.0f);
    engine::Collider* hitCollider = hit.collider.Get();
    const engine::Vector3 forward = GetTransform().Forward();
    if (auto* damageable = hitCollider ? hitCollider->GetComponent<IDamageable>() : nullptr) {
        const float speed = m_Rigidbody ? m_Rigidbody->Velocity().Magnitude() : 0.0f;
        // The curve runs over lost speed. With the defaults, 10 of 50 gives 1 - 0.2 = 0.8, a
        // factor of 0.5 and so 50 damage. A maximum speed of 0 or less gives no damage instead of
        // dividing by it.
        const float factor =
            m_MaxDamageSpeed > 0.0f ? m_DamageCurve.Evaluate(1.0f - speed / m_MaxDamageSpeed) : 0.0f;
        damageable->TakeDamage(HealthEventData(-factor * m_MaxDamage, DamageType::Stab, hit.point, direction,
                                               m_ImpactForce, hit.normal, m_Launcher));
    }
    // The push doesn't depend on damage: any body that was hit gets it, at the hit point.
    if (engine::Rigidbody* body = hit.rigidbody.Get())
        body->AddForceAtPosition(forward * m_ImpactForce, hit.point, engine::ForceMode::Impulse);
    SurfaceManager::SpawnEffect(hit, m_PenetrationEffect, 1.0f);
    GetTransform().SetPosition(hit.point + forward * m_PenetrationOffset);
    m_OnImpact.Invoke();
    // Listeners get a null Hitbox when the collider that was hit has none.
    Impact.Send({hitCollider ? hitCollider->GetComponent<Hitbox>() : nullptr});
    if (auto* collider = m_Collider.Get()) collider->SetEnabled(true);
    if (ItemPickup* pickup = m_Pickup.Get(); m_AllowSticking && pickup) {
        // Parenting comes before the twang starts, because C_DoTwang takes the current parent as
        // the place to return to.
        if (hitCollider) GetTransform().SetParent(&hitCollider->GetTransform(), true);
        // A kinematic body is no longer moved by gravity or forces, so the projectile stays with
        // its new parent.
        if (auto* body = m_Rigidbody.Get()) body->SetIsKinematic(true);
        if (m_PlayTwangAnimation) StartRoutine([this]() { return C_DoTwang(); }, "Twang");
        if (m_EnablePickupOnImpact) pickup->SetInteractionEnabled(true);
        // The collider is on again and may sit inside the one it hit, so contacts between the two
        // are switched off to keep them from pushing each other apart.
        if (hitCollider && m_Collider) engine::Physics::IgnoreCollision(m_Collider.Get(), hitCollider);
    }
    m_Done = true;
}

// The pivot is the projectile's parent, not its child, so destroying the projectile in the middle
// of a wobble would leave it behind in the hit object.
void ShaftedProjectile::OnDestroy() {
    if (auto* pivot = m_Pivot.Get()) engine::Destroy(&pivot->GetGameObject());
}

engine::Routine ShaftedProjectile::C_DoTwang() {
    engine::Transform& self = GetTransform();
    engine::Transform* stuckIn = self.Parent();
    engine::GameObject* pivotObject = engine::GameObject::Create("Shafted Projectile Pivot", stuckIn);
    engine::Transform& pivot = pivotObject->GetTransform();
    pivot.SetPositionAndRotation(self.Position() + self.TransformDirection(m_TwangSettings.MovementPivot),
                                 self.Rotation());
    m_Pivot = &pivot;
    self.SetParent(&pivot, true);
    m_TwangSettings.Audio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.Get(), 1.0f);

    using engine::Random;
    const engine::Quaternion startRotation = pivot.LocalRotation();
    // Drawn once, so the whole wobble leans the same way while the shaking below is drawn anew
    // each frame.
    const engine::Quaternion tilt =
        engine::Quaternion::Euler(Random::Range(-m_RandomRotation.x, m_RandomRotation.x),
                                  Random::Range(-m_RandomRotation.y, m_RandomRotation.y), 0.0f);
    const float duration = m_TwangSettings.Duration;
    const float start = engine::Time::GameTime();
    float range = m_TwangSettings.Range;
    float rangeVelocity = 0.0f;
    for (float elapsed = 0.0f; elapsed < duration; elapsed = engine::Time::GameTime() - start) {
        // The time left serves as the smoothing time, so the range closes on 0 as the wobble ends.
        // The loop condition keeps that time above 0, and a Duration of 0 skips the loop.
        range = engine::Mathf::SmoothDamp(range, 0.0f, rangeVelocity, duration - elapsed,
                                          engine::Time::DeltaTime());
        pivot.SetLocalRotation(
            startRotation * tilt *
            engine::Quaternion::Euler(Random::Range(-range, range), Random::Range(-range, range), 0.0f));
        co_await engine::NextFrame{};
    }
    // At rest again: back in what it hit, where the pivot started.
    pivot.SetLocalRotation(startRotation);
    // The projectile has to leave the pivot before the pivot is destroyed, or it would go with it.
    self.SetParent(stuckIn, true);
    engine::Destroy(pivotObject);
}

}  // namespace Vardex
