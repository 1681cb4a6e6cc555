#pragma once
// One blast at a point: it announces a camera shake, damages the living entities in range with a
// quadratic fall-off (full at the centre, three quarters at half the radius, none at the edge) and pushes
// every rigid body in range once.
//
//   explosion->Explode(thrower);   // or set m_DetonateOnStart to go off on the object's first frame
//
// A radius of 0 or less reaches no one: the fall-off would divide 0 by 0.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/LivingEntity.h"

namespace Vardex {

class Explosion : public engine::Behaviour {
public:
    // Effect radius and upward lift of the push each body gets.
    static constexpr float kPushEffectRadius = 2.0f;

    bool m_DetonateOnStart = false;
    float m_Force = 105.0f;
    float m_Damage = 100.0f;  // 0 to 1000
    float m_Radius = 15.0f;
    float m_Scale = 1.0f;  // 0 to 10: the strength of the camera shake

    // The detonator plays no part in the blast; it is who set it off.
    void Explode(LivingEntity* detonator);

    // The share of m_Damage dealt at squared distance sqrDistance from the centre.
    float FallOff(float sqrDistance) const;

    void Start() override;

private:
    void DamageEntity(const engine::Collider& collider);
    void Push(engine::Rigidbody& body) const;

    // Kept between blasts so a blast allocates nothing once warm.
    std::vector<engine::Collider*> m_Colliders;
    std::vector<engine::Rigidbody*> m_Bodies;
};

}  // namespace Vardex
