/*
 * Turns the handler's use events into kicks, and the frames between them into view movement. Start
 * subscribes to the equipment handler and the player and finds the MouseLook; from then on the
 * start and stop of a use set the flags that Update reads. While a use runs, Update pushes the
 * view and books the opposite amount in m_RecoilToAdd. After the stop a routine waits, fixes the
 * decay rates and lets Update work off what is booked.
 */
#include "framework/equipment/WeaponRecoil.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/EquipmentPhysicsHandler.h"
#include "framework/equipment/ProjectileBasedWeapon.h"
#include "framework/player/FirstPersonCamera.h"
#include "framework/player/MouseLook.h"

namespace Vardex {

namespace {
// Remaining recoil below this many degrees counts as taken back (a decay alone never reaches 0).
constexpr float kRecoilEpsilon = 1e-4f;

// Gives 1 or -1, never 0; the flag decides which side a value of exactly 0 falls on, so that
// callers can make "no movement" pass or fail their sign test.
float SignOf(float value, bool zeroIsPositive) {
    return value > 0.0f || (value == 0.0f && zeroIsPositive) ? 1.0f : -1.0f;
}
}  // namespace

void WeaponRecoil::Start() {
    EquipmentHandler* handler = EHandler();
    Vardex::Player* player = Player();
    if (handler) {
        handler->UsingItem.AddStartListener({this, &WeaponRecoil::OnUseStart});
        handler->UsingItem.AddStopListener({this, &WeaponRecoil::OnUseStop});
        handler->ItemUsed.AddListener({this, &WeaponRecoil::OnItemUsed});
        // Remembered so that OnDestroy takes the listeners off the very object they were added to,
        // whatever EHandler() returns by then.
        m_ListenedHandler = handler;
        m_AttachedWeapon = dynamic_cast<ProjectileBasedWeapon*>(handler->CurrentItem());
    }
    // Reached when there is no handler, or when its current item is not a ProjectileBasedWeapon
    // and the cast gave null.
    if (!m_AttachedWeapon) m_AttachedWeapon = GetComponent<ProjectileBasedWeapon>();
    if (player) {
        player->ChangeFireMode.AddListener({this, &WeaponRecoil::OnFireModeChanged});
        m_ListenedPlayer = player;
        m_MouseLook = player->GetComponentInChildren<MouseLook>(true);
        if (auto* camera = player->Camera())
            camera->AdjustRecoilSettings(m_CameraRecoil.SpringData, m_CameraRecoil.SpringData);
    }
}

void WeaponRecoil::OnDestroy() {
    if (auto* handler = static_cast<EquipmentHandler*>(m_ListenedHandler.Get())) {
        handler->UsingItem.RemoveStartListener({this, &WeaponRecoil::OnUseStart});
        handler->UsingItem.RemoveStopListener({this, &WeaponRecoil::OnUseStop});
        handler->ItemUsed.RemoveListener({this, &WeaponRecoil::OnItemUsed});
    }
    if (auto* player = static_cast<Vardex::Player*>(m_ListenedPlayer.Get()))
        player->ChangeFireMode.RemoveListener({this, &WeaponRecoil::OnFireModeChanged});
}

bool WeaponRecoil::Aiming() const {
    const Vardex::Player* player = static_cast<const Vardex::Player*>(m_ListenedPlayer.Get());
    return player && player->Aim.Active();
}

void WeaponRecoil::PlayModelForce(const RecoilForce& force, float multiplier) {
    EquipmentHandler* handler = EHandler();
    EquipmentPhysicsHandler* motion = handler ? handler->PhysicsHandler() : nullptr;
    if (motion) force.PlayRecoilForce(multiplier, &motion->RotationSpring(), &motion->PositionSpring());
}

void WeaponRecoil::OnItemUsed(bool success, bool continuously) {
    ProjectileBasedWeapon* weapon = m_AttachedWeapon.Get();
    EquipmentHandler* handler = EHandler();
    if (!weapon || !handler) return;
    const bool aiming = Aiming();
    if (success) {
        EquipmentPhysicsHandler* motion = handler->PhysicsHandler();
        // The springs are set on the first shot of a use, or on a later one if they were not set
        // yet: a use that began while aiming gets them with its first shot from the hip.
        if ((weapon->ContinuouslyUsedTimes() == 1 || !m_ChangedSpring) && !aiming && motion) {
            motion->PositionSpring().Adjust(m_WeaponModelRecoil.PositionSpring);
            motion->RotationSpring().Adjust(m_WeaponModelRecoil.RotationSpring);
            m_ChangedSpring = true;
        }
        PlayModelForce(aiming ? m_WeaponModelRecoil.AimShootForce : m_WeaponModelRecoil.ShootForce,
                       m_WeaponModelRecoil.RecoilOverTime.Evaluate(weapon->MagazineRatio()));
        Vardex::Player* player = static_cast<Vardex::Player*>(m_ListenedPlayer.Get());
        if (auto* camera = player ? player->Camera() : nullptr) {
            camera->ApplyRecoil(m_CameraRecoil.ShootForce, aiming ? m_CameraRecoil.AimMultiplier : 1.0f);
            const CameraShakeSettings& shake = m_CameraRecoil.ShootShake;
            if (shake.PositionAmplitude != engine::Vector3::zero &&
                shake.RotationAmplitude != engine::Vector3::zero)
                camera->DoShake(shake, 1.0f);
        }
        return;
    }
    // Failed attempts flagged as continuous end here, so they do not replay the dry-fire kick.
    if (continuously) return;
    const bool safety = weapon->SelectedFireMode == FireMode::Safety;
    const bool empty = weapon->MagazineEmpty();
    // The dry kick plays in Safety, loaded or not, and on an empty magazine when no use is active.
    // An empty magazine during an active use leaves the model still.
    if ((!empty && safety) || (empty && (!handler->UsingItem.Active() || safety)))
        PlayModelForce(m_WeaponModelRecoil.DryFireForce, 1.0f);
}

void WeaponRecoil::OnFireModeChanged() {
    PlayModelForce(m_WeaponModelRecoil.ChangeFireModeForce, 1.0f);
}

void WeaponRecoil::OnUseStart() {
    m_RecoilStartTime = engine::Time::GameTime();
    m_AdditiveRecoilActive = true;
    m_RecoilControlActive = false;  // the new use takes over from a take-back in progress
    m_RecoilToAdd = engine::Vector2::zero;
    // Cancels a delay still running from the previous use; it would otherwise switch the take-back
    // on in the middle of this one.
    StopRoutine(m_RecoilControlStart);
}

void WeaponRecoil::OnUseStop() {
    m_ChangedSpring = false;
    m_AdditiveRecoilActive = false;
    m_RecoilControlStart = StartRoutine([this]() { return StartRecoilControl(); }, "RecoilControl");
}

engine::Routine WeaponRecoil::StartRecoilControl() {
    co_await engine::Seconds{m_CameraRecoil.RecoilControlDelay};
    // The time since the use began includes the delay just waited. With a duration of 3, a use of
    // 0.5 s and a delay of 1 s, span is 3 * 1.5 = 4.5, and 9 degrees left give a rate of 2 per
    // second.
    const float span = m_CameraRecoil.RecoilControlDuration * (engine::Time::GameTime() - m_RecoilStartTime);
    // A duration of 0 takes everything back in the first frame.
    m_RecoilFrameRemove = span > 0.0f ? m_RecoilToAdd * (1.0f / span) : engine::Vector2{1e9f, 1e9f};
    m_RecoilControlActive = true;
}

void WeaponRecoil::Update() {
    MouseLook* look = m_MouseLook.Get();
    // The empty check also protects AddPatternRecoil, whose clamp needs at least one entry.
    if (!look || m_CameraRecoil.RecoilPattern.empty()) return;
    const float dt = engine::Time::DeltaTime();
    if (m_AdditiveRecoilActive)
        AddPatternRecoil(*look, dt);
    else if (m_RecoilControlActive)
        TakeRecoilBack(*look, dt);
}

void WeaponRecoil::AddPatternRecoil(MouseLook& look, float deltaTime) {
    const auto& pattern = m_CameraRecoil.RecoilPattern;
    const int shots = m_AttachedWeapon ? m_AttachedWeapon->ContinuouslyUsedTimes() : 1;
    // With two entries, shot 1 reads entry 0, while shots 2 and 5 both read entry 1. A count of 0,
    // before the first shot is counted, reads entry 0 as well.
    const int k = std::clamp(shots - 1, 0, static_cast<int>(pattern.size()) - 1);
    // An entry of -20 with multiplier 1 and a frame of 0.02 s pushes the pitch by -0.4, or -0.3
    // when aiming at 0.75; m_RecoilToAdd then grows by the same 0.3.
    engine::Vector2 push =
        pattern[static_cast<std::size_t>(k)] * (m_CameraRecoil.RecoilPatternMultiplier * deltaTime);
    if (Aiming()) push = push * m_CameraRecoil.AimMultiplier;
    look.MoveCamera(push.x, push.y);
    m_RecoilToAdd = m_RecoilToAdd - push;
    // What the player pulled against the recoil is already taken back.
    const engine::Vector2 moved = look.LastMovement();
    for (int axis = 0; axis < 2; ++axis) {
        float& r = m_RecoilToAdd[axis];
        const float m = moved[axis];
        // With 0.3 booked, a movement of 0.1 leaves 0.2 and one of 0.5 leaves 0, not a debt the
        // other way. A movement of 0 changes nothing.
        if (r != 0.0f && SignOf(r, true) != -SignOf(m, false)) r = std::max(r - m, 0.0f);
    }
}

void WeaponRecoil::TakeRecoilBack(MouseLook& look, float deltaTime) {
    const engine::Vector2 moved = look.LastMovement();
    for (int axis = 0; axis < 2; ++axis) {
        float& r = m_RecoilToAdd[axis];
        const float m = moved[axis];
        if (r != 0.0f && SignOf(r, true) != SignOf(m, true)) r = std::max(r + m, 0.0f);
    }
    // Read after the player's movement is accounted for, so that the camera turns only by what the
    // decay below removes.
    const float pitchBefore = m_RecoilToAdd.x;
    for (int axis = 0; axis < 2; ++axis) {
        float& r = m_RecoilToAdd[axis];
        if (r == 0.0f) continue;
        // With 9 degrees left, a rate of 2 and a frame of 0.02 s, next is 9 - 0.36 = 8.64 and the
        // pitch turns by 0.36. The huge rate of a zero duration overshoots past 0, which the sign
        // test on the next line turns into exactly 0.
        const float next = r - deltaTime * m_RecoilFrameRemove[axis] * r;
        r = (next > 0.0f) != (r > 0.0f) || std::abs(next) < kRecoilEpsilon ? 0.0f : next;
    }
    look.MoveCamera(-(m_RecoilToAdd.x - pitchBefore), 0.0f);
    if (m_RecoilToAdd.x == 0.0f && m_RecoilToAdd.y == 0.0f) m_RecoilControlActive = false;
}

}  // namespace Vardex
