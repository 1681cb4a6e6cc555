#pragma once
// One change of health, as tried on an entity's ChangeHealth: the delta (negative for damage, positive for
// healing), who caused it, the kind of damage and, for hits, where and how hard the body was struck. A
// plain record copied by value.
//
//   entity.ChangeHealth.Try(HealthEventData(-25.0f, DamageType::Bullet, hit.point, ray.direction, 4.0f,
//                                           shooter));

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "framework/core/DamageType.h"

namespace Vardex {

class LivingEntity;

struct HealthEventData {
    float Delta = 0.0f;
    engine::Ref<LivingEntity> Source;
    Vardex::DamageType DamageType = Vardex::DamageType::Generic;
    engine::Vector3 HitPoint;
    engine::Vector3 HitDirection;
    float HitImpulse = 0.0f;
    engine::Vector3 HitNormal;

    HealthEventData() = default;
    // Every other form passes what it has to this one.
    HealthEventData(float delta, Vardex::DamageType damageType, const engine::Vector3& hitPoint,
                    const engine::Vector3& hitDirection, float hitImpulse, const engine::Vector3& hitNormal,
                    engine::Ref<LivingEntity> source = nullptr)
        : Delta(delta),
          Source(source),
          DamageType(damageType),
          HitPoint(hitPoint),
          HitDirection(hitDirection),
          HitImpulse(hitImpulse),
          HitNormal(hitNormal) {}
    explicit HealthEventData(float delta, engine::Ref<LivingEntity> source = nullptr)
        : HealthEventData(delta, Vardex::DamageType::Generic, source) {}
    HealthEventData(float delta, Vardex::DamageType damageType, engine::Ref<LivingEntity> source = nullptr)
        : HealthEventData(delta, damageType, {}, {}, 0.0f, {}, source) {}
    HealthEventData(float delta, const engine::Vector3& hitPoint, const engine::Vector3& hitDirection,
                    float hitImpulse, engine::Ref<LivingEntity> source = nullptr)
        : HealthEventData(delta, Vardex::DamageType::Generic, hitPoint, hitDirection, hitImpulse, {},
                          source) {}
    HealthEventData(float delta, Vardex::DamageType damageType, const engine::Vector3& hitPoint,
                    const engine::Vector3& hitDirection, float hitImpulse,
                    engine::Ref<LivingEntity> source = nullptr)
        : HealthEventData(delta, damageType, hitPoint, hitDirection, hitImpulse, {}, source) {}
    HealthEventData(float delta, const engine::Vector3& hitPoint, const engine::Vector3& hitDirection,
                    float hitImpulse, const engine::Vector3& hitNormal,
                    engine::Ref<LivingEntity> source = nullptr)
        : HealthEventData(delta, Vardex::DamageType::Generic, hitPoint, hitDirection, hitImpulse, hitNormal,
                          source) {}
};

}  // namespace Vardex
