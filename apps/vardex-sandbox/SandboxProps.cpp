/*
 * Ties health changes of props to what they do: a barrel's charge is launched, a dummy tips over
 * and later recovers. Both subscribe in Awake, so m_Entity must be set before the object wakes.
 */
#include "apps/vardex-sandbox/SandboxProps.h"

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace Sandbox {

void BarrelFuse::Awake() {
    if (auto* entity = m_Entity.Get()) entity->Health.AddChangeListener({this, &BarrelFuse::OnHealthChanged});
}

void BarrelFuse::OnHealthChanged(float health) {
    if (health > 0.0f) return;
    // Further health changes at or below zero must not launch a charge that is already detonating.
    if (auto* charge = m_Charge.Get(); charge && !charge->IsDetonating()) charge->Launch(nullptr);
}

void TargetDummy::Awake() {
    if (auto* entity = m_Entity.Get())
        entity->Health.AddChangeListener({this, &TargetDummy::OnHealthChanged});
}

void TargetDummy::OnHealthChanged(float health) {
    if (health > 0.0f) return;
    engine::Transform& body = GetTransform();
    const engine::Quaternion standing = body.LocalRotation();
    body.SetLocalRotation(standing * engine::Quaternion::Euler(80.0f, 0.0f, 0.0f));
    StartRoutine([this, standing]() -> engine::Routine {
        co_await engine::Seconds{m_StandUpDelay};
        GetTransform().SetLocalRotation(standing);
        // This change calls the listener again, which returns at once because the health is above
        // zero.
        if (auto* entity = m_Entity.Get()) entity->Health.Set(Vardex::LivingEntity::kMaxHealth);
    });
}

}  // namespace Sandbox
