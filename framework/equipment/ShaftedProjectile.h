#pragma once
// An arrow or bolt: while in flight it looks ahead with a short ray every physics step; at the first
// surface it damages by its speed (full damage at m_MaxDamageSpeed, none at rest), pushes the body it
// hit, ends up m_PenetrationOffset past the hit point and, when sticking is allowed and it has a pickup,
// stays in the hit object and can be picked up again. A second launch is refused.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "framework/core/Message.h"
#include "framework/core/SurfaceEffects.h"
#include "framework/equipment/Projectile.h"

namespace engine {
class Collider;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace Vardex {

class Hitbox;
class ItemPickup;

struct ImpactInfo {
    Vardex::Hitbox* Hitbox = nullptr;
};

class ShaftedProjectile : public engine::Behaviour, public Projectile {
public:
    Message<ImpactInfo> Impact;
    Message<> Launched;
    engine::LayerMask m_Mask{engine::Physics::DefaultRaycastLayers};
    float m_MaxDistance = 2.0f;
    engine::Ref<engine::TrailRenderer> m_Trail;
    bool m_AllowSticking = false;
    float m_MaxDamageSpeed = 50.0f;
    float m_MaxDamage = 100.0f;
    // Damage factor over 1 − speed / m_MaxDamageSpeed.
    engine::AnimationCurve m_DamageCurve{{0.0f, 1.0f}, {0.8f, 0.5f}, {1.0f, 0.0f}};
    float m_ImpactForce = 15.0f;
    float m_PenetrationOffset = 0.2f;
    SurfaceEffects m_PenetrationEffect = SurfaceEffects::Stab;
    bool m_EnablePickupOnImpact = true;
    engine::Ref<ItemPickup> m_Pickup;

    void Awake() override;
    void FixedUpdate() override;
    void Launch(LivingEntity* launcher) override;
    void CheckForSurfaces(const engine::Vector3& position, const engine::Vector3& direction);

    bool IsLaunched() const { return m_Launched; }
    bool IsDone() const { return m_Done; }

private:
    engine::Ref<LivingEntity> m_Launcher;
    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    bool m_Done = false;
    bool m_Launched = false;
};

}  // namespace Vardex
