#pragma once
// The strike of a melee weapon or a fist: a sphere swept from the camera along its view. What it meets
// first gets the impact effect of its surface, a push and (when it can be damaged) the damage; the
// handler plays the impact kick. A strike that meets nothing shows and plays nothing.

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "framework/core/DamageType.h"
#include "framework/core/SurfaceEffects.h"
#include "framework/player/DelayedCameraForce.h"

namespace engine {
class Transform;
}

namespace Vardex {

class EquipmentHandler;
class IDamageable;
class LivingEntity;

struct SphereHit {
    engine::LayerMask HitMask{engine::Physics::DefaultRaycastLayers};
    float CastDistance = 1.5f;
    float CastRadius = 0.2f;
    SurfaceEffects ImpactEffect = SurfaceEffects::Slash;
    Vardex::DamageType DamageType = Vardex::DamageType::Hit;
    float DamagePerHit = 0.0f;
    float ImpactForcePerHit = 0.0f;
    DelayedCameraForce ImpactCamForce;

    // The damaged object, or null (also when the hit could not be damaged).
    IDamageable* Cast(const engine::Transform& camera, EquipmentHandler* handler, LivingEntity* source) const;
};

}  // namespace Vardex
