#pragma once
// The common base of firing weapons: fire modes and cadence, bursts, spending rounds from the magazine,
// the dry-fire click, the automatic reload and the reload itself, either the whole magazine at once or
// one round per loop. Subclasses say what a shot does (a ray, a launched projectile) by overriding
// Shoot; the rest answers the hooks of EquipmentItem.
//
// Ratios over the magazine (rounds fired so far / MagazineSize, which steer the cadence, spread and
// recoil curves) are 0 for a magazine size of 0, so weapons that need no ammunition can use any curve.

#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Ray.h"
#include "framework/core/Message.h"
#include "framework/core/SoundPlayer.h"
#include "framework/equipment/DelayedSound.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/player/DelayedCameraForce.h"

namespace engine {
struct RaycastHit;
}

namespace Vardex {

enum class FireMode : int { None = 0, Safety = 1, SemiAuto = 2, Burst = 4, FullAuto = 8, All = -1 };

constexpr bool HasFireMode(FireMode modes, FireMode mode) {
    return (static_cast<int>(modes) & static_cast<int>(mode)) != 0;
}

class FireModeSettings {
public:
    FireMode Modes = FireMode::SemiAuto;
    engine::AnimationCurve FireRateOverTime = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float FireDuration = 0.22f;
    int BurstLength = 3;  // at least 1 is used
    float BurstDuration = 0.3f;
    float BurstPause = 0.35f;
    int RoundsPerMinute = 450;
    bool HasDryFireAnim = false;
    bool HasAlternativeFireAnim = false;
    float FireAnimationSpeed = 1.0f;
};

struct ReloadSettings {
    enum class Type { Once = 0, Progressive = 1 };
    Type ReloadType = Type::Once;
    float ReloadStartDuration = 0.0f;
    float ReloadDuration = 0.0f;
    float ReloadEndDuration = 0.0f;
    bool HasEmptyReload = false;
    float EmptyReloadDuration = 0.0f;
    bool ProgressiveEmptyReload = false;
    float ReloadAnimationSpeed = 1.0f;
    float EmptyReloadAnimationSpeed = 1.0f;
};

struct CameraForcesModule {
    std::vector<DelayedCameraForce> ReloadLoopCamForces;
    std::vector<DelayedCameraForce> ReloadStartCamForces;
    std::vector<DelayedCameraForce> ReloadEndCamForces;
    std::vector<DelayedCameraForce> EmptyReloadLoopCamForces;
    std::vector<DelayedCameraForce> HandlingCamForces;
};

class WeaponAudioSetttings {
public:
    SoundPlayer FireSounds;
    SoundPlayer FireTailSounds;
    std::vector<DelayedSound> HandlingSounds;
    SoundPlayer AimSounds;
    std::vector<DelayedSound> ReloadSounds;
    std::vector<DelayedSound> ReloadStartSounds;
    std::vector<DelayedSound> ReloadEndSounds;
    std::vector<DelayedSound> EmptyReloadSounds;
    SoundPlayer EmptyGunSounds;
    std::vector<DelayedSound> ShellDropSounds;
    std::vector<DelayedSound> FireModeChangeSounds;
};

// How much the player's state widens (or narrows) a cone of spread: the first that applies of jumping,
// running, crouching and walking, then aiming on top.
struct SpreadFactors {
    float AimSpreadFactor = 0.8f;
    float CrouchSpreadFactor = 0.95f;
    float WalkSpreadFactor = 0.95f;
    float RunSpreadFactor = 0.95f;
    float JumpSpreadFactor = 1.5f;
};

class ProjectileBasedWeapon : public EquipmentItem {
public:
    // Every fired ray's hit (empty when it hit nothing), and one empty hit per launch.
    Message<engine::RaycastHit> WeaponShoot;
    FireMode SelectedFireMode = FireMode::SemiAuto;
    FireModeSettings fireMode;
    ReloadSettings m_ReloadSettings;
    CameraForcesModule m_CameraForces;
    WeaponAudioSetttings m_GunAudio;

    int ContinuouslyUsedTimes() const { return continuouslyUsedTimes; }
    // continuouslyUsedTimes / MagazineSize in floating point; 0 without a magazine.
    float MagazineRatio();
    // Only for a weapon that needs ammunition: no round in the magazine.
    bool MagazineEmpty() const { return m_Ammo.NeedAmmoToUse && RoundsInMagazine() <= 0; }

    void Start() override;
    bool TryUseOnce(engine::Camera* camera) override;
    bool TryUseContinuously(engine::Camera* camera) override;
    bool CanAim() override;
    void OnAimStart() override;
    void OnAimEnd() override;
    void OnUseEnd() override;
    bool TryStartReloading() override;
    bool IsDoneReloading() override;
    void OnReloadEnd() override;
    float GetTimeBetweenUses() override;

    // Run before the first frame; run it again after editing the fire-mode settings.
    virtual void SetUp();
    virtual void Shoot(engine::Camera* camera);

protected:
    float CadenceFactor();
    int RoundsInMagazine() const;
    float BurstWait() const;
    void MoveRounds(int amount);
    float StateSpreadFactor(const SpreadFactors& factors);
    // The view-centre ray, its direction turned by up to `spread` degrees at random.
    engine::Ray SpreadRay(engine::Camera& camera, float spread);
    engine::Routine Burst(engine::Camera* camera);
    engine::Routine AutoReload();

    int continuouslyUsedTimes = 0;
    float nextTimeCanAim = 0.0f;
    bool m_ReloadLoopStarted = false;
    float m_ReloadLoopEndTime = 0.0f;
    float m_ReloadStartTime = 0.0f;
    bool m_EndReload = false;
    float m_FireWait = 0.52f;
    int m_CurrentFireAnimIndex = 0;
};

}  // namespace Vardex
