#pragma once
// A hitscan firearm: each shot casts RayCount rays from the view centre, spread by how long the trigger
// has been held and by what the player is doing, and hits with damage and an impulse that fall off with
// distance. Its fire mode lives on the held item's "FireMode" property, so a gun dropped in burst mode
// is picked up in burst mode.
//
//   gun->fireMode.Modes = FireMode(int(FireMode::SemiAuto) | int(FireMode::FullAuto));
//   gun->m_Shooting.RayImpact.m_MaxDamage = 30.0f;

#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "framework/equipment/ProjectileBasedWeapon.h"

namespace Vardex {

class GunSettings {
public:
    class HitscanImpact {
    public:
        float m_MaxDamage = 15.0f;
        float m_MaxImpulse = 15.0f;
        engine::AnimationCurve m_DistanceCurve{{0.0f, 1.0f}, {0.8f, 0.5f}, {1.0f, 0.0f}};

        float GetDamageAtDistance(float distance, float maxDistance) const {
            return ApplyCurveToValue(m_MaxDamage, distance, maxDistance);
        }
        float GetImpulseAtDistance(float distance, float maxDistance) const {
            return ApplyCurveToValue(m_MaxImpulse, distance, maxDistance);
        }
        // curve(clamp(distance, 0, |max|) / |max|) × value; the far end of the curve for a range of 0.
        float ApplyCurveToValue(float value, float distance, float maxDistance) const;
    };

    class Shooting {
    public:
        engine::LayerMask Mask{engine::Physics::DefaultRaycastLayers};
        float MaxDistance = 150.0f;
        int RayCount = 1;
        HitscanImpact RayImpact;
        float AimThreeshold = 0.35f;
        engine::AnimationCurve SpreadOverTime{{0.0f, 0.8f}, {1.0f, 1.0f}};
        SpreadFactors Factors;  // jumping widens by 1.5
    };
};

class Gun : public ProjectileBasedWeapon {
public:
    GunSettings::Shooting m_Shooting;

    void Wield(const std::shared_ptr<SaveableItem>& item) override;
    bool ChangeFireMode() override;
    void OnAimStart() override;
    void OnUseEnd() override;
    void Shoot(engine::Camera* camera) override;

    void SelectFireMode(FireMode mode);
    void DoHitscan(engine::Camera* camera);
    FireMode GetNextFireModeIndex(FireMode current) const;

private:
    float m_NextTimeCanChangeMode = -1.0f;
    std::shared_ptr<ItemProperty::Value> m_FireModes;
};

}  // namespace Vardex
