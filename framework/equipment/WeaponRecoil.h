#pragma once
// The kick of a firing weapon, on the weapon's object next to its ProjectileBasedWeapon. Each shot kicks
// the weapon model (the equipment motion springs), the camera's recoil springs and, optionally, shakes
// the camera; while the trigger stays down the recoil pattern pushes the view (degrees per second, one
// entry per shot of the use). Once the use ends and RecoilControlDelay has passed, the pitch climbed by
// the pattern is taken back, in a decay that is faster the more is left and the shorter
// RecoilControlDuration is; whatever the player pulled against the recoil counts as already taken back.
// The yaw is never turned back.
//
//   recoil->m_CameraRecoil.RecoilPattern = {{-20.0f, 2.0f}, {-30.0f, -3.0f}};  // pitch up, some yaw
//   recoil->m_WeaponModelRecoil.ShootForce.RotForce = {-4.0f, 0.0f, 0.0f};

#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "framework/core/Easings.h"
#include "framework/core/FPEquipmentComponent.h"
#include "framework/items/CloneableObject.h"
#include "framework/player/CameraShakeSettings.h"
#include "framework/player/RecoilForce.h"
#include "framework/player/Spring.h"

namespace Vardex {

class MouseLook;
class ProjectileBasedWeapon;

struct WeaponRecoilModule : CloneableObject<WeaponRecoilModule> {
    // Strength of the model kick over the share of the magazine fired in this use.
    engine::AnimationCurve RecoilOverTime = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    Spring::Data PositionSpring = Spring::Data::Default();
    Spring::Data RotationSpring = Spring::Data::Default();
    RecoilForce ShootForce;
    RecoilForce AimShootForce;
    RecoilForce DryFireForce;
    RecoilForce ChangeFireModeForce;
};

struct CameraRecoilModule : CloneableObject<CameraRecoilModule> {
    float AimMultiplier = 0.75f;
    float RecoilPatternMultiplier = 1.0f;
    // Degrees per second (x pitch, y yaw), one entry per shot; the last entry holds for longer uses.
    std::vector<engine::Vector2> RecoilPattern;
    // Kept with the settings: the take-back is a steady decay whatever the easing.
    Easings::Function RecoilControlEasing = Easings::Function::QuadraticEaseInOut;
    float RecoilControlDelay = 1.0f;
    float RecoilControlDuration = 3.0f;
    Spring::Data SpringData = Spring::Data::Default();
    RecoilForce ShootForce;
    CameraShakeSettings ShootShake;
};

class WeaponRecoil : public FPEquipmentComponent {
public:
    WeaponRecoilModule m_WeaponModelRecoil;
    CameraRecoilModule m_CameraRecoil;

    // The pitch and yaw the pattern added that are not taken back yet (the opposite of the push).
    const engine::Vector2& RecoilToAdd() const noexcept { return m_RecoilToAdd; }
    bool AdditiveRecoilActive() const noexcept { return m_AdditiveRecoilActive; }
    bool RecoilControlActive() const noexcept { return m_RecoilControlActive; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnItemUsed(bool success, bool continuously);
    void OnFireModeChanged();
    void OnUseStart();
    void OnUseStop();
    engine::Routine StartRecoilControl();
    void AddPatternRecoil(MouseLook& look, float deltaTime);
    void TakeRecoilBack(MouseLook& look, float deltaTime);
    void PlayModelForce(const RecoilForce& force, float multiplier);
    bool Aiming() const;

    engine::Ref<ProjectileBasedWeapon> m_AttachedWeapon;
    engine::Ref<engine::Behaviour> m_ListenedHandler;
    engine::Ref<engine::Behaviour> m_ListenedPlayer;
    engine::Ref<MouseLook> m_MouseLook;
    engine::RoutineHandle m_RecoilControlStart;
    bool m_ChangedSpring = false;
    bool m_AdditiveRecoilActive = false;
    bool m_RecoilControlActive = false;
    float m_RecoilStartTime = 0.0f;
    engine::Vector2 m_RecoilToAdd;
    engine::Vector2 m_RecoilFrameRemove;
};

}  // namespace Vardex
