/*
 * Fires hitscan shots and manages the fire mode that sets how quickly they may follow each other.
 * Wielding reads the mode from the attached item's property, and each later selection writes it
 * back. A shot first runs the base weapon's part, then casts its rays one by one. Each ray applies
 * its own push, damage and surface effect and then reports itself through WeaponShoot, which the
 * visual effects can listen to.
 */
#include "framework/equipment/Gun.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "framework/core/IDamageable.h"
#include "framework/core/Player.h"
#include "framework/core/SurfaceManager.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/EquipmentManager.h"

namespace Vardex {

float GunSettings::HitscanImpact::ApplyCurveToValue(float value, float distance, float maxDistance) const {
    const float range = std::abs(maxDistance);
    // With the default curve, a range of 150 and a value of 15, a hit at 120 gives t = 0.8, where
    // the curve is 0.5, so the result is about 7.5.
    const float t = range > 0.0f ? std::clamp(distance, 0.0f, range) / range : 1.0f;
    return m_DistanceCurve.Evaluate(t) * value;
}

void Gun::Wield(const std::shared_ptr<SaveableItem>& item) {
    ProjectileBasedWeapon::Wield(item);
    EquipmentHandler* handler = Handler();
    const auto& attached = handler ? handler->CurrentlyAttachedItem() : nullptr;
    m_FireModes = attached ? attached->GetProperty("FireMode") : nullptr;
    // Without the property the gun keeps its present mode and use threshold, and ChangeFireMode
    // refuses to switch.
    if (!m_FireModes) return;
    SelectedFireMode = static_cast<FireMode>(static_cast<int>(m_FireModes->Val().Current()));
    SelectFireMode(SelectedFireMode);
}

// Sets the time between uses and the click buffering for the mode, then stores the mode on the
// item. A value outside the four modes leaves the timing as it was but is still stored.
void Gun::SelectFireMode(FireMode mode) {
    SelectedFireMode = mode;
    switch (mode) {
        case FireMode::Safety:
            m_UseThreshold = fireMode.FireDuration;
            m_UseClickBuffer = false;
            break;
        case FireMode::SemiAuto:
            m_UseThreshold = fireMode.FireDuration;
            m_UseClickBuffer = true;
            break;
        case FireMode::Burst:
            m_UseThreshold = fireMode.BurstDuration + fireMode.BurstPause;
            m_UseClickBuffer = true;
            break;
        case FireMode::FullAuto:
            // Rounds per minute become seconds per round: 600 gives 0.1. The lower bound of 1
            // prevents a division by zero.
            m_UseThreshold = 60.0f / static_cast<float>(std::max(1, fireMode.RoundsPerMinute));
            m_UseClickBuffer = true;
            break;
        default:
            break;
    }
    // Only the current value changes; the property's default is passed through unchanged.
    if (m_FireModes)
        m_FireModes->SetValue({static_cast<float>(static_cast<int>(mode)), m_FireModes->Val().Default()});
}

bool Gun::ChangeFireMode() {
    const float now = engine::Time::GameTime();
    if (!m_FireModes || !(now > m_NextTimeCanChangeMode)) return false;
    // Both pauses are set before the search, so a press that finds no other mode still delays the
    // next use and the next change by 0.3 s.
    m_NextTimeCanChangeMode = now + 0.3f;
    m_NextTimeCanUse = now + 0.3f;
    const FireMode next = GetNextFireModeIndex(SelectedFireMode);
    if (next == SelectedFireMode) return false;
    SelectFireMode(next);
    if (EquipmentHandler* handler = Handler()) handler->PlaySounds(m_GunAudio.FireModeChangeSounds);
    return true;
}

// Walks the mode flags by doubling and wraps from the top one to 1 until it meets an enabled mode.
// If the top were 8 and only 2 and 8 were enabled, 2 would pass over 4 to reach 8, and 8 would
// pass over 1 to reach 2. The current mode comes back when no other is found; the step limit ends
// the walk when none is enabled.
FireMode Gun::GetNextFireModeIndex(FireMode current) const {
    constexpr int top = static_cast<int>(FireMode::FullAuto);
    const int from = static_cast<int>(current);
    auto step = [](int mode) { return mode == top ? 1 : mode * 2; };
    int candidate = step(from);
    for (int steps = 0; !HasFireMode(fireMode.Modes, static_cast<FireMode>(candidate)); ++steps) {
        if (candidate > top || candidate <= 0 || steps >= 20) return current;
        candidate = step(candidate);
    }
    if (candidate > top || candidate <= 0) return current;
    return static_cast<FireMode>(candidate);
}

void Gun::OnAimStart() {
    ProjectileBasedWeapon::OnAimStart();
    nextTimeCanAim = engine::Time::GameTime() + m_Shooting.AimThreeshold;
}

void Gun::OnUseEnd() {
    // The count of shots is reset by the next use that starts outside a use.
    EquipmentHandler* handler = Handler();
    auto* manager = handler ? handler->EquipmentManager() : nullptr;
    if (manager && m_GunAudio.FireTailSounds.ClipCount() > 0)
        manager->PlayPersistentAudio(m_GunAudio.FireTailSounds, 1.0f,
                                     ItemSelection::Method::RandomExcludeLast);
}

void Gun::Shoot(engine::Camera* camera) {
    // Checked before the base call, so an empty magazine casts no rays and sends no WeaponShoot.
    if (MagazineEmpty()) return;
    ProjectileBasedWeapon::Shoot(camera);
    EquipmentHandler* handler = Handler();
    Vardex::Player* player = Player();
    if (handler && player && player->IsGrounded.Get() && !m_GunAudio.ShellDropSounds.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(m_GunAudio.ShellDropSounds.size()));
        handler->PlayDelayedSound(m_GunAudio.ShellDropSounds[static_cast<size_t>(pick)]);
    }
    for (int i = 0; i < m_Shooting.RayCount; ++i) DoHitscan(camera);
}

void Gun::DoHitscan(engine::Camera* camera) {
    if (!camera) return;
    // The curve is read at MagazineRatio() and then scaled by the factor for the player's state.
    // Each ray draws its own direction from this spread.
    const float spread =
        m_Shooting.SpreadOverTime.Evaluate(MagazineRatio()) * StateSpreadFactor(m_Shooting.Factors);
    const engine::Ray ray = SpreadRay(*camera, spread);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit, m_Shooting.MaxDistance, m_Shooting.Mask.value,
                                 engine::QueryTriggerInteraction::Ignore)) {
        const float impulse = m_Shooting.RayImpact.GetImpulseAtDistance(hit.distance, m_Shooting.MaxDistance);
        if (engine::Rigidbody* body = hit.rigidbody.Get())
            body->AddForceAtPosition(ray.direction * impulse, hit.point, engine::ForceMode::Impulse);
        const float damage = m_Shooting.RayImpact.GetDamageAtDistance(hit.distance, m_Shooting.MaxDistance);
        // The health change is passed as a negative amount. The body above is pushed by this ray
        // alone, while the event carries the impulse times the ray count: 10 per ray with 8 rays
        // is reported as 80.
        if (engine::Collider* collider = hit.collider.Get())
            if (auto* damageable = collider->GetComponent<IDamageable>())
                damageable->TakeDamage(HealthEventData(-damage, DamageType::Bullet, hit.point, ray.direction,
                                                       impulse * static_cast<float>(m_Shooting.RayCount),
                                                       hit.normal, Player()));
        SurfaceManager::SpawnEffect(hit, SurfaceEffects::BulletHit, 1.0f);
    }
    // Sent for misses too, so listeners must check the hit's collider before using its point.
    WeaponShoot.Send(hit);
}

}  // namespace Vardex
