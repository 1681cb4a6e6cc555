/*
 * Turns drops in the magazine count into cylinder rotation. A drop starts a delayed routine that
 * moves the target angle, a single easing routine carries the shown angle toward that target, and
 * LateUpdate lays the shown angle over the animated bone. The two angles are the state these steps
 * share, and a reload zeroes both.
 */
#include "framework/equipment/RevolverCyllinderCorrector.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "framework/core/Extensions.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"

namespace Vardex {

namespace {
// Squared distance in degrees below which the cylinder has arrived.
constexpr float kArrivedSqr = 1e-10f;
}  // namespace

void RevolverCyllinderCorrector::Start() {
    EquipmentCorrector::Start();
    EquipmentHandler* handler = EHandler();
    engine::Transform* armature = handler ? handler->m_EquipmentSettings.Armature.Get() : nullptr;
    m_CyllinderCorrector.Cyllinder =
        armature ? Extensions::FindDeepChild(*armature, m_CyllinderCorrector.CyllinderBoneName) : nullptr;
    m_LastAmmoAmount = Item() ? Item()->CurrentAmmoInfo.Get().CurrentInMagazine : 0;
}

void RevolverCyllinderCorrector::OnAmmoChanged(AmmoInfo info) {
    EquipmentCorrector::OnAmmoChanged(info);
    const Vardex::Player* player = Player();
    // Leaves before the stored count is updated, so the next accepted change is compared with the
    // older count.
    if (player && player->Reload.Active() && !IsActiveItem()) return;
    // Only a drop turns the cylinder, and its size doesn't matter: 6 to 5 starts one turn, 5 to 6
    // starts none.
    if (info.CurrentInMagazine < m_LastAmmoAmount)
        StartRoutine([this]() { return TurnAfterDelay(); }, "TurnAfterDelay");
    m_LastAmmoAmount = info.CurrentInMagazine;
}

engine::Routine RevolverCyllinderCorrector::TurnAfterDelay() {
    co_await engine::Seconds{m_CyllinderCorrector.RotationDelay};
    m_NewCyllinderRot += m_CyllinderCorrector.RotationPerShot;
    // A turn under way goes on to the new angle.
    if (!m_Turn.IsRunning()) m_Turn = StartRoutine([this]() { return Turn(); }, "Turn");
}

engine::Routine RevolverCyllinderCorrector::Turn() {
    while ((m_NewCyllinderRot - m_CyllinderRot).SqrMagnitude() >= kArrivedSqr) {
        co_await engine::EndOfFrame{};
        // The clamp keeps a long frame from overshooting. At speed 10 and a 0.02 s frame the step
        // is 0.2, so 60 degrees left become 48.
        const float step =
            std::clamp(m_CyllinderCorrector.RotationSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
        m_CyllinderRot = engine::Vector3::Lerp(m_CyllinderRot, m_NewCyllinderRot, step);
    }
}

void RevolverCyllinderCorrector::OnReloadStart() {
    EquipmentCorrector::OnReloadStart();
    StartRoutine([this]() { return ResetAfterDelay(); }, "ResetCyllinder");
}

engine::Routine RevolverCyllinderCorrector::ResetAfterDelay() {
    co_await engine::Seconds{m_CyllinderCorrector.ReloadResetCyllinderDelay};
    // Zeroing both angles together also lets a running Turn end, since no difference is left to
    // ease.
    m_CyllinderRot = m_NewCyllinderRot = engine::Vector3::zero;
}

void RevolverCyllinderCorrector::LateUpdate() {
    EquipmentCorrector::LateUpdate();
    engine::Transform* cylinder = m_CyllinderCorrector.Cyllinder.Get();
    if (!cylinder) return;
    if (IsActiveItem())
        m_CyllinderOffset.Apply(*cylinder, engine::Vector3::zero, m_CyllinderRot);
    else
        m_CyllinderOffset.Clear(*cylinder);
}

}  // namespace Vardex
