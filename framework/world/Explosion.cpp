/*
 * Applies a blast in two passes. The first damages the entities found on the colliders in range
 * and gathers the rigid bodies without repeats; the second pushes the gathered bodies. The camera
 * shake goes out before the search, so it is sent even when nothing is hit.
 */
#include "framework/world/Explosion.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "framework/core/IDamageable.h"
#include "framework/core/ShakeManager.h"

namespace Vardex {

void Explosion::Start() {
    StartRoutine([this]() -> engine::Routine {
        co_await engine::NextFrame{};
        // Read after the wait, so whoever creates the object can still set the flag in the
        // meantime.
        if (m_DetonateOnStart) Explode(nullptr);
    });
}

float Explosion::FallOff(float sqrDistance) const {
    if (!(m_Radius > 0.0f)) return 0.0f;
    // At 7.5 from the centre with a radius of 15, 56.25 / 225 = 0.25 leaves a share of 0.75. The
    // cap matters because a collider can touch the sphere while its position lies outside;
    // uncapped, the share would turn negative.
    return 1.0f - std::min(sqrDistance / (m_Radius * m_Radius), 1.0f);
}

void Explosion::Explode(LivingEntity* /*detonator*/) {
    const engine::Vector3 centre = GetTransform().Position();
    ShakeManager::ShakeEvent.Send(ShakeEventData(centre, m_Radius, m_Scale, ShakeType::Explosion));

    if (engine::Physics::OverlapSphereNonAlloc(centre, m_Radius, m_Colliders) == 0) return;
    m_Bodies.clear();
    for (engine::Collider* collider : m_Colliders) {
        if (engine::Rigidbody* body = collider->AttachedRigidbody();
            body && std::find(m_Bodies.begin(), m_Bodies.end(), body) == m_Bodies.end())
            m_Bodies.push_back(body);
        DamageEntity(*collider);
    }
    for (engine::Rigidbody* body : m_Bodies) Push(*body);
}

void Explosion::DamageEntity(const engine::Collider& collider) {
    LivingEntity* entity = collider.GetComponent<LivingEntity>();
    if (!entity) return;
    const engine::Vector3 centre = GetTransform().Position();
    const engine::Vector3 offset = collider.GetTransform().Position() - centre;
    const float sqrDistance = offset.SqrMagnitude();
    // At the exact centre there is no direction to normalise.
    const engine::Vector3 direction = sqrDistance > 0.0f ? offset.Normalized() : engine::Vector3::zero;
    entity->ChangeHealth.Try(HealthEventData(-m_Damage * FallOff(sqrDistance), DamageType::Generic, centre,
                                             direction, m_Force, engine::Vector3::zero));
}

void Explosion::Push(engine::Rigidbody& body) const {
    float strength = m_Force;
    if (auto* damageable = body.GetComponent<IDamageable>()) {
        // Splits the force over the entity's hitboxes: 105 over 7 gives 15 for this body. The
        // minimum of 1 avoids dividing by 0 when there are none.
        if (LivingEntity* entity = damageable->GetEntity())
            strength /= static_cast<float>(std::max<std::size_t>(entity->Hitboxes.size(), 1));
    }
    body.AddExplosionForce(strength, GetTransform().Position(), kPushEffectRadius, m_Radius,
                           engine::ForceMode::Impulse);
}

}  // namespace Vardex
