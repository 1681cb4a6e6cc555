#pragma once
// The bare hands shown when nothing is held. The arms stay down until the first press raises them (that
// press does not punch); presses after Cooldown punch, alternating the punch animations, and strike with
// a sphere from the camera CastDelay later. The arms drop again ArmsShowDuration after the last use
// unless AlwaysShowArms is on. Running, jumping, falling and landing drive the arms' animator.

#include "engine/core/Routine.h"
#include "framework/equipment/DelayedSound.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/equipment/SphereHit.h"
#include "framework/player/DelayedCameraForce.h"

namespace Vardex {

class GeneralUnarmedSettings {
public:
    int RightArmLayerInt = 1;  // kept with the settings; nothing reads it
    bool AlwaysShowArms = false;
    float ArmsShowDuration = 3.0f;
    float RunAnimSpeed = 1.0f;
    float RunAnimStartTime = 0.5f;  // kept with the settings; nothing reads it
};

class PunchingModule {
public:
    engine::LayerMask HitMask{engine::Physics::DefaultRaycastLayers};
    SurfaceEffects ImpactEffect = SurfaceEffects::Slash;
    Vardex::DamageType DamageType = Vardex::DamageType::Hit;
    float Cooldown = 1.0f;
    float CastDistance = 1.5f;
    float CastDelay = 0.4f;
    float CastRadius = 0.2f;
    float DamagePerHit = 5.0f;
    float ImpactForcePerHit = 10.0f;
    DelayedSound PunchAudio;
    int AnimationAmount = 2;  // punch animations, at least 1 is used
    float AnimationSpeed = 1.0f;
    DelayedCameraForce PunchCamForce;
    DelayedCameraForce ImpactCamForce;
};

class Unarmed : public EquipmentItem {
public:
    GeneralUnarmedSettings m_GeneralUnarmedSettings;
    PunchingModule m_PunchingSettings;

    bool ArmsAreVisible() const noexcept { return m_ArmsAreVisible; }
    // The punch animation played last (0 before the first punch).
    int LastPunchIndex() const noexcept { return m_LastPunchIndex; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Wield(const std::shared_ptr<SaveableItem>& item) override;
    void Unwield() override;
    bool TryUseOnce(engine::Camera* camera) override;

private:
    void ShowArms(bool show);
    bool HandsEmpty();
    void Punch();
    engine::Routine StrikeAfterDelay();
    void OnRunStart();
    void OnRunStop();
    void OnJumpStart();
    void OnGroundedChanged(bool grounded);

    engine::Ref<engine::Behaviour> m_ListenedPlayer;
    float m_NextTimeToHideArms = 1.0f;
    bool m_ArmsAreVisible = false;
    int m_LastPunchIndex = 0;
};

}  // namespace Vardex
