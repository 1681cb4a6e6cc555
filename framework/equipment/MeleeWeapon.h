#pragma once
// A knife, an axe, a bat: each use plays one of its swings (timing, reach, damage and kicks of its own)
// and strikes with a sphere from the camera CastDelay seconds later. Swings are picked by
// m_SwingSelection over a list that keeps its order; with ResetSwingsIfNotUsed, a weapon left alone for
// ResetSwingsDelay starts again with the first swing.
//
//   knife->m_Swings = {slash, stab};   // slash first after every pause

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "framework/core/DamageType.h"
#include "framework/core/ItemSelection.h"
#include "framework/core/SurfaceEffects.h"
#include "framework/equipment/DelayedSound.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/items/CloneableObject.h"
#include "framework/player/DelayedCameraForce.h"

namespace Vardex {

class MeleeWeaponSettings {
public:
    engine::LayerMask HitMask{engine::Physics::DefaultRaycastLayers};
    float CastDistance = 1.5f;
    SurfaceEffects ImpactEffect = SurfaceEffects::Slash;
    Vardex::DamageType DamageType = Vardex::DamageType::Hit;
    bool CanContinuouslyAttack = false;
    bool ResetSwingsIfNotUsed = false;
    float ResetSwingsDelay = 1.0f;
};

class SwingData : public CloneableObject<SwingData> {
public:
    std::string Name = "Strong Attack";
    float Cooldown = 1.0f;
    float CastDelay = 0.4f;
    float CastRadius = 0.2f;
    float DamagePerHit = 15.0f;
    float ImpactForcePerHit = 30.0f;
    DelayedSound Audio;
    int AnimationIndex = 0;
    float AnimationSpeed = 1.0f;
    DelayedCameraForce SwingCamForce;
    engine::Vector3 SwingCamPositionForce;
    DelayedCameraForce ImpactCamForce;
};

class MeleeWeapon : public EquipmentItem {
public:
    MeleeWeaponSettings m_MeleeWeaponSettings;
    ItemSelection::Method m_SwingSelection = ItemSelection::Method::RandomExcludeLast;
    std::vector<SwingData> m_Swings;

    // The index in m_Swings of the swing chosen last.
    int LastFreeSwing() const noexcept { return m_LastFreeSwing; }

    void Start() override;
    bool TryUseOnce(engine::Camera* camera) override;
    bool TryUseContinuously(engine::Camera* camera) override;

private:
    int SelectSwing(float now);
    engine::Routine StrikeAfterDelay(int swing, engine::Camera* camera);

    int m_LastFreeSwing = 0;
    float m_NextResetSwingSelectionTime = 0.0f;
};

}  // namespace Vardex
