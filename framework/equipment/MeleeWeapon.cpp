/*
 * Plays a swing at once and delivers its blow later. TryUseOnce checks the cooldown, lets
 * SelectSwing pick an index, starts animation, sounds and camera kicks, then hands the index to a
 * routine that waits for CastDelay and casts the sphere. The index chosen last feeds the next
 * choice.
 */
#include "framework/equipment/MeleeWeapon.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/SphereHit.h"
#include "framework/player/FirstPersonCamera.h"

namespace Vardex {

namespace {
// An index into a list of `count` that is never reordered, so index 0 stays the first swing.
int SelectIndex(int count, int last, ItemSelection::Method method) {
    // Also covers an empty list, so the modulo and the random ranges below always work with a
    // count of at least 2.
    if (count <= 1) return 0;
    switch (method) {
        case ItemSelection::Method::Sequence:
            // Wraps at the end: with 3 swings, last 2 gives 0. The second modulo keeps a negative
            // last in range.
            return ((last + 1) % count + count) % count;
        case ItemSelection::Method::RandomExcludeLast: {
            const int excluded = std::clamp(last, 0, count - 1);
            // Draws from one value fewer and shifts past the excluded one. With 3 swings and last
            // 1, a draw of 0 stays 0 and a draw of 1 becomes 2, so 1 cannot repeat.
            const int drawn = engine::Random::Range(0, count - 1);
            return drawn >= excluded ? drawn + 1 : drawn;
        }
        case ItemSelection::Method::Random:
            return engine::Random::Range(0, count);
    }
    return 0;
}
}  // namespace

void MeleeWeapon::Start() {
    m_UseClickBuffer = true;
}

int MeleeWeapon::SelectSwing(float now) {
    const MeleeWeaponSettings& s = m_MeleeWeaponSettings;
    // The deadline runs from the previous accepted swing, not from its end, so ResetSwingsDelay
    // must be longer than that swing's Cooldown for a series to get past the first swing.
    if (s.ResetSwingsIfNotUsed && now > m_NextResetSwingSelectionTime)
        m_LastFreeSwing = 0;
    else
        m_LastFreeSwing = SelectIndex(static_cast<int>(m_Swings.size()), m_LastFreeSwing, m_SwingSelection);
    return m_LastFreeSwing;
}

bool MeleeWeapon::TryUseOnce(engine::Camera* camera) {
    const float now = engine::Time::GameTime();
    // The empty check also protects the indexing below, as SelectSwing returns 0 for an empty
    // list.
    if (now < m_NextTimeCanUse || m_Swings.empty()) return false;
    const int index = SelectSwing(now);
    const SwingData& swing = m_Swings[static_cast<std::size_t>(index)];
    m_UseThreshold = swing.Cooldown;
    m_NextTimeCanUse = now + swing.Cooldown;
    if (m_MeleeWeaponSettings.ResetSwingsIfNotUsed)
        m_NextResetSwingSelectionTime = now + m_MeleeWeaponSettings.ResetSwingsDelay;

    EquipmentHandler* handler = Handler();
    if (auto* animator = handler ? handler->Animator() : nullptr) {
        animator->SetFloat("Swing Speed", swing.AnimationSpeed);
        animator->SetFloat("Swing Index", static_cast<float>(swing.AnimationIndex));
        animator->SetTrigger("Swing");
    }
    if (handler) {
        handler->PlayCameraForce(swing.SwingCamForce);
        handler->PlayDelayedSound(swing.Audio);
    }
    Vardex::Player* player = Player();
    if (auto* view = player ? player->Camera() : nullptr)
        view->AddPositionForce(swing.SwingCamPositionForce, swing.SwingCamForce.Force.Distribution);
    StartRoutine([this, index, camera]() { return StrikeAfterDelay(index, camera); }, "Swing");
    return true;
}

bool MeleeWeapon::TryUseContinuously(engine::Camera* camera) {
    // Holding the button goes through the same cooldown test as a single click.
    return m_MeleeWeaponSettings.CanContinuouslyAttack && TryUseOnce(camera);
}

engine::Routine MeleeWeapon::StrikeAfterDelay(int index, engine::Camera* camera) {
    co_await engine::Seconds{m_Swings[static_cast<std::size_t>(index)].CastDelay};
    // The list may have been shortened during the wait, so the index is checked again before the
    // swing is read.
    if (!camera || index >= static_cast<int>(m_Swings.size())) co_return;
    const SwingData& swing = m_Swings[static_cast<std::size_t>(index)];
    const MeleeWeaponSettings& s = m_MeleeWeaponSettings;
    const SphereHit strike{s.HitMask,    s.CastDistance,     swing.CastRadius,        s.ImpactEffect,
                           s.DamageType, swing.DamagePerHit, swing.ImpactForcePerHit, swing.ImpactCamForce};
    strike.Cast(camera->GetTransform(), Handler(), Player());
}

}  // namespace Vardex
