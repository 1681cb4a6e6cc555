/*
 * Drives a firearm by timestamps: uses are accepted or refused against m_NextTimeCanUse, and a
 * reload moves through its phases by comparing the game time with its start and end times. An
 * accepted use calls Shoot directly or through the Burst routine, and Shoot spends a round and may
 * schedule an automatic reload. A reload begins in TryStartReloading, advances with repeated calls
 * of IsDoneReloading and is cleaned up by OnReloadEnd. SetUp has to run first, since it derives
 * the time between uses from the selected fire mode.
 */
#include "framework/equipment/ProjectileBasedWeapon.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/physics/RaycastHit.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/EquipmentManager.h"

namespace Vardex {

namespace {
float Now() {
    return engine::Time::GameTime();
}
}  // namespace

void ProjectileBasedWeapon::Start() {
    SetUp();
}

// Derives m_UseThreshold, the basic seconds between uses, so it must run again when
// SelectedFireMode changes. With the default settings semi-automatic fire gets 0.22, a burst 0.3 +
// 0.35 = 0.65, and the remaining modes 60 / 450, about 0.133.
void ProjectileBasedWeapon::SetUp() {
    fireMode.BurstLength = std::max(1, fireMode.BurstLength);
    m_FireWait = fireMode.FireDuration + 0.3f;
    switch (SelectedFireMode) {
        case FireMode::SemiAuto:
            m_UseThreshold = fireMode.FireDuration;
            break;
        case FireMode::Burst:
            m_UseThreshold = fireMode.BurstDuration + fireMode.BurstPause;
            break;
        default:
            m_UseThreshold = 60.0f / static_cast<float>(std::max(1, fireMode.RoundsPerMinute));
            break;
    }
}

// Spacing of the shots within a burst: 0.3 s over 3 rounds is 0.1 s.
float ProjectileBasedWeapon::BurstWait() const {
    return fireMode.BurstDuration / static_cast<float>(std::max(1, fireMode.BurstLength));
}

float ProjectileBasedWeapon::MagazineRatio() {
    const int size = TryGetMagazineSize();
    return size > 0 ? static_cast<float>(continuouslyUsedTimes) / static_cast<float>(size) : 0.0f;
}

float ProjectileBasedWeapon::CadenceFactor() {
    const float rate = fireMode.FireRateOverTime.Evaluate(MagazineRatio());
    return rate > 0.0f ? std::clamp(1.0f / rate, 0.1f, 10.0f) : 10.0f;
}

int ProjectileBasedWeapon::RoundsInMagazine() const {
    return CurrentAmmoInfo.Get().CurrentInMagazine;
}

bool ProjectileBasedWeapon::TryUseOnce(engine::Camera* camera) {
    const float now = Now();
    EquipmentHandler* handler = Handler();
    const bool safety = SelectedFireMode == FireMode::Safety;
    if (now < m_NextTimeCanUse || MagazineEmpty() || safety) {
        if (!MagazineEmpty() && !safety) return false;  // only the cadence refused
        Vardex::Player* player = Player();
        // The dry click keeps to the cadence too and stays silent during a reload.
        if (handler && now > m_NextTimeCanUse && !(player && player->Reload.Active())) {
            handler->PlayAudio(m_GunAudio.EmptyGunSounds, 1.0f, ItemSelection::Method::RandomExcludeLast);
            if (fireMode.HasDryFireAnim)
                if (auto* animator = handler->Animator()) {
                    // Shoot uses the indices 0 to 3, so 4 selects a separate dry-fire animation.
                    animator->SetFloat("Fire Index", 4.0f);
                    animator->SetTrigger("Fire");
                }
        }
        return false;
    }
    // Computed before the counter changes, so the wait follows the uses made before this one.
    m_NextTimeCanUse = now + m_UseThreshold * CadenceFactor();
    // Counts accepted uses while the handler's UsingItem is active, otherwise starts again at 1. A
    // burst counts as one use, whatever its length.
    continuouslyUsedTimes = handler && handler->UsingItem.Active() ? continuouslyUsedTimes + 1 : 1;
    if (SelectedFireMode == FireMode::Burst)
        StartRoutine([this, camera]() { return Burst(camera); }, "Burst");
    else
        Shoot(camera);
    return true;
}

// Shots of a default burst fall at 0, 0.1 and 0.2 s. Shoot returns without firing on an empty
// magazine, so a burst begun with 2 rounds left fires only 2.
engine::Routine ProjectileBasedWeapon::Burst(engine::Camera* camera) {
    const int length = std::max(1, fireMode.BurstLength);
    for (int i = 0; i < length; ++i) {
        Shoot(camera);
        co_await engine::Seconds{BurstWait()};
    }
}

bool ProjectileBasedWeapon::TryUseContinuously(engine::Camera* camera) {
    if (MagazineEmpty() || SelectedFireMode != FireMode::FullAuto) return false;
    return TryUseOnce(camera);
}

// Outside full-auto this is only a tenth of the threshold, 0.022 s for 0.22; TryUseOnce still
// enforces the full cadence through m_NextTimeCanUse.
float ProjectileBasedWeapon::GetTimeBetweenUses() {
    if (SelectedFireMode == FireMode::FullAuto) return m_UseThreshold * CadenceFactor();
    return m_UseThreshold / 10.0f;
}

void ProjectileBasedWeapon::OnUseEnd() {
    continuouslyUsedTimes = 0;
}

bool ProjectileBasedWeapon::CanAim() {
    return Now() > nextTimeCanAim;
}

void ProjectileBasedWeapon::OnAimStart() {
    EquipmentItem::OnAimStart();
    if (EquipmentHandler* handler = Handler()) handler->PlayAudio(m_GunAudio.AimSounds);
}

void ProjectileBasedWeapon::OnAimEnd() {
    EquipmentItem::OnAimEnd();
    if (EquipmentHandler* handler = Handler()) handler->PlayAudio(m_GunAudio.AimSounds);
}

void ProjectileBasedWeapon::Shoot(engine::Camera*) {
    if (MagazineEmpty()) return;
    EquipmentHandler* handler = Handler();
    if (!handler) return;
    handler->PlayAudio(m_GunAudio.FireSounds, 1.0f, ItemSelection::Method::RandomExcludeLast);
    handler->PlaySounds(m_GunAudio.HandlingSounds);

    // Read before the flip, so this shot uses the current animation and the next one the
    // alternative.
    const int index = m_CurrentFireAnimIndex;
    if (fireMode.HasAlternativeFireAnim) m_CurrentFireAnimIndex = 1 - m_CurrentFireAnimIndex;
    Vardex::Player* player = Player();
    const bool aiming = player && player->Aim.Active();
    if (auto* animator = handler->Animator()) {
        // Packs two choices into one number: 0 and 1 are the first animation from the hip and
        // aimed, 2 and 3 the alternative one.
        animator->SetFloat("Fire Index", static_cast<float>(2 * index + (aiming ? 1 : 0)));
        animator->SetFloat("Fire Speed", fireMode.FireAnimationSpeed);
        animator->SetTrigger("Fire");
    }
    handler->PlayCameraForces(m_CameraForces.HandlingCamForces);

    // A weapon that needs no ammunition ends here, with its effects played and nothing to spend.
    if (!m_Ammo.NeedAmmoToUse || !m_AmmoProperty) return;
    m_AmmoProperty->AdjustValue(-1.0f, 0.0f, static_cast<float>(m_Ammo.Settings.MagazineSize));
    // MagazineEmpty reads CurrentAmmoInfo, not the property, so the info must be refreshed before
    // the next shot is tested.
    UpdateAmmoInfo();
    auto* manager = handler->EquipmentManager();
    if (static_cast<int>(m_AmmoProperty->Val().Current()) == 0 && manager && manager->AutoReload())
        StartRoutine([this]() { return AutoReload(); }, "AutoReload");
}

engine::Routine ProjectileBasedWeapon::AutoReload() {
    // FireDuration plus 0.3 s, as set in SetUp, gives the last shot time to play out before the
    // reload is requested.
    co_await engine::Seconds{m_FireWait};
    if (Vardex::Player* player = Player()) player->Reload.TryStart();
}

// Moves up to amount rounds from the inventory to the magazine and updates m_AmmoToAdd, the count
// the reload still owes. With 5 owed, moving 1 leaves 4; if 20 are asked for and only 12 found, 12
// go in and the count drops to 0, which lets the reload finish.
void ProjectileBasedWeapon::MoveRounds(int amount) {
    // Only the rounds actually taken from the pouches go into the magazine; when the pouches run dry
    // the reload has nothing left to add.
    const int taken = amount > 0 ? GetAmmoFromInventory(amount) : 0;
    if (m_AmmoProperty && taken > 0)
        m_AmmoProperty->AdjustValue(static_cast<float>(taken), 0.0f,
                                    static_cast<float>(m_Ammo.Settings.MagazineSize));
    m_AmmoToAdd = taken < amount ? 0 : m_AmmoToAdd - amount;
}

bool ProjectileBasedWeapon::TryStartReloading() {
    const float now = Now();
    EquipmentHandler* handler = Handler();
    if (!handler || !(now > m_NextTimeCanUse) || !(m_ReloadLoopEndTime < now) || !m_Ammo.NeedAmmoToUse)
        return false;
    const AmmoInfo ammo = CurrentAmmoInfo.Get();
    if (ammo.CurrentInMagazine >= m_Ammo.Settings.MagazineSize) return false;
    // Limited by both free space and stock: 10 of 30 loaded with 12 in storage gives min(20, 12) =
    // 12.
    m_AmmoToAdd = std::min(m_Ammo.Settings.MagazineSize - ammo.CurrentInMagazine, ammo.CurrentInStorage);
    if (m_AmmoToAdd <= 0) return false;  // refused before anything pending is dropped

    handler->ClearDelayedSounds();
    handler->ClearDelayedCamForces();
    auto* animator = handler->Animator();
    const bool once = m_ReloadSettings.ReloadType == ReloadSettings::Type::Once;
    if (ammo.CurrentInMagazine == 0 && m_ReloadSettings.HasEmptyReload) {
        if (animator) animator->SetFloat("Empty Reload Speed", m_ReloadSettings.EmptyReloadAnimationSpeed);
        (once ? m_ReloadLoopEndTime : m_ReloadStartTime) = now + m_ReloadSettings.EmptyReloadDuration;
        if (animator) animator->SetTrigger("Empty Reload");
        handler->PlayCameraForces(m_CameraForces.EmptyReloadLoopCamForces);
        handler->PlaySounds(m_GunAudio.EmptyReloadSounds);
        // False for a progressive reload, so that IsDoneReloading runs the opening step first.
        m_ReloadLoopStarted = once;
    } else {
        if (animator) animator->SetFloat("Reload Speed", m_ReloadSettings.ReloadAnimationSpeed);
        if (once) {
            m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadDuration;
            if (animator) animator->SetTrigger("Reload");
            handler->PlayCameraForces(m_CameraForces.ReloadLoopCamForces);
            handler->PlaySounds(m_GunAudio.ReloadSounds);
            m_ReloadLoopStarted = true;
        } else {
            m_ReloadStartTime = now + m_ReloadSettings.ReloadStartDuration;
            if (animator) animator->SetTrigger("Start Reload");
            handler->PlayCameraForces(m_CameraForces.ReloadStartCamForces);
            handler->PlaySounds(m_GunAudio.ReloadStartSounds);
        }
    }
    if (once) UpdateAmmoInfo();
    return true;
}

// Advances the reload by at most one step per call and returns true when it is complete, so it has
// to be called repeatedly. The order is opening phase, loop, then for round-by-round reloads a
// closing phase marked by m_EndReload. With 2 rounds owed, the first loop adds one and restarts,
// the second adds the last and starts the closing phase, and a call after ReloadEndDuration
// returns true.
bool ProjectileBasedWeapon::IsDoneReloading() {
    const float now = Now();
    EquipmentHandler* handler = Handler();
    if (!handler) return true;
    auto* animator = handler->Animator();
    const bool progressive = m_ReloadSettings.ReloadType == ReloadSettings::Type::Progressive;
    // Evaluated anew on each call, so it turns false once the first round is in the magazine and
    // the normal loop takes over.
    const bool emptyReload = RoundsInMagazine() == 0 && m_ReloadSettings.HasEmptyReload;

    if (!m_ReloadLoopStarted && now > m_ReloadStartTime) {
        m_ReloadLoopStarted = true;
        if (emptyReload) {
            // Without a round-by-round empty reload the opening phase was the whole reload.
            if (!m_ReloadSettings.ProgressiveEmptyReload || !progressive) return false;
            // A single owed round goes in at once, with no loop or closing phase.
            if (m_AmmoToAdd < 2) {
                MoveRounds(1);
                UpdateAmmoInfo();
                return true;
            }
            handler->PlayCameraForces(m_CameraForces.ReloadStartCamForces);
            handler->PlaySounds(m_GunAudio.ReloadStartSounds);
            m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadStartDuration;
            if (animator) animator->SetTrigger("Start Reload");
        } else {
            m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadDuration;
            handler->PlayCameraForces(m_CameraForces.ReloadLoopCamForces);
            handler->PlaySounds(m_GunAudio.ReloadSounds);
            if (animator) animator->SetTrigger("Reload");
        }
        return false;
    }
    if (!m_ReloadLoopStarted || now < m_ReloadLoopEndTime) return false;

    if (!progressive || (emptyReload && !m_ReloadSettings.ProgressiveEmptyReload)) {
        MoveRounds(m_AmmoToAdd);
    } else {
        if (m_AmmoToAdd > 0) MoveRounds(1);
        // Tested again because MoveRounds has just lowered the count, or set it to 0 when the
        // inventory ran dry.
        if (m_AmmoToAdd > 0) {
            handler->PlayCameraForces(m_CameraForces.ReloadLoopCamForces);
            handler->PlaySounds(m_GunAudio.ReloadSounds);
            if (animator) animator->SetTrigger("Reload");
            m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadDuration;
        } else if (m_EndReload) {
            m_EndReload = false;
        } else {
            if (animator) animator->SetTrigger("End Reload");
            m_EndReload = true;
            m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadEndDuration;
            handler->PlayCameraForces(m_CameraForces.ReloadEndCamForces);
            handler->PlaySounds(m_GunAudio.ReloadEndSounds);
        }
    }
    UpdateAmmoInfo();
    // The count is already 0 while the closing phase plays, so m_EndReload holds back completion
    // until that phase is over.
    return !m_EndReload && m_AmmoToAdd == 0;
}

// Also leaves a clean state after an interrupted reload: pulling the end time back to now keeps a
// leftover future time from blocking the next TryStartReloading. Rounds already moved stay in the
// magazine.
void ProjectileBasedWeapon::OnReloadEnd() {
    m_ReloadLoopEndTime = Now();
    m_EndReload = false;
    m_ReloadLoopStarted = false;
    if (EquipmentHandler* handler = Handler()) {
        handler->ClearDelayedSounds();
        handler->ClearDelayedCamForces();
    }
}

// Movement states exclude one another in this order, while aiming multiplies whatever was chosen:
// with the default factors, jumping while aiming gives 1.5 * 0.8 = 1.2. Without a player the
// spread is unchanged.
float ProjectileBasedWeapon::StateSpreadFactor(const SpreadFactors& factors) {
    Vardex::Player* player = Player();
    if (!player) return 1.0f;
    float factor = 1.0f;
    if (player->Jump.Active())
        factor = factors.JumpSpreadFactor;
    else if (player->Run.Active())
        factor = factors.RunSpreadFactor;
    else if (player->Crouch.Active())
        factor = factors.CrouchSpreadFactor;
    else if (player->Walk.Active())
        factor = factors.WalkSpreadFactor;
    if (player->Aim.Active()) factor *= factors.AimSpreadFactor;
    return factor;
}

engine::Ray ProjectileBasedWeapon::SpreadRay(engine::Camera& camera, float spread) {
    engine::Ray ray = camera.ViewportPointToRay({0.5f, 0.5f, 0.0f});
    // The two offsets are drawn independently along the camera's right and up axes, then turned
    // into world space to serve as Euler angles.
    const engine::Vector3 local{engine::Random::Range(-spread, spread),
                                engine::Random::Range(-spread, spread), 0.0f};
    const engine::Vector3 angles = camera.GetTransform().TransformDirection(local);
    const engine::Vector3 turned = engine::Quaternion::Euler(angles) * ray.direction;
    // A direction too short to normalize becomes the zero vector.
    ray.direction = turned.Magnitude() > 1e-5f ? turned.Normalized() : engine::Vector3{};
    return ray;
}

}  // namespace Vardex
