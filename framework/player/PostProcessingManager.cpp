/*
 * Awake swaps the volume's profile for a clone, DoDeathAnim runs a routine that fades that clone's
 * saturation, and OnDestroy puts the original back.
 */
#include "framework/player/PostProcessingManager.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/DepthOfField.h"

namespace Vardex {

void PostProcessingManager::Awake() {
    engine::PostProcessVolume* volume = m_PPVolume.Get();
    if (!volume || !volume->Profile()) return;
    m_EditorProfile = volume->Profile();
    m_Profile = m_EditorProfile->Clone();
    volume->SetProfile(m_Profile);
    m_ColorGrading = m_Profile->GetSetting<engine::ColorGrading>();
    if (m_ColorGrading) m_DefaultSaturation = m_ColorGrading->saturation;
}

void PostProcessingManager::OnDestroy() {
    if (engine::PostProcessVolume* volume = m_PPVolume.Get(); volume && m_EditorProfile)
        volume->SetProfile(m_EditorProfile);
}

void PostProcessingManager::DoDeathAnim() {
    m_PlayerDead = true;
    if (!m_ColorGrading) return;
    // Replaces a running fade, so two routines never write the saturation together.
    StopRoutine("DeathAnim");
    StartRoutine(DeathAnim(), "DeathAnim");
}

engine::Routine PostProcessingManager::DeathAnim() {
    float saturation = m_ColorGrading->saturation;
    const float target = m_MinSaturationAmount * 100.0f;
    while (m_PlayerDead) {
        // Each frame covers a share of the remaining gap: from 0 toward -100 at speed 1 and 0.02
        // s, it goes to -2, then -3.96.
        const float t = engine::Mathf::Clamp01(engine::Time::DeltaTime() * m_DeathAnimSpeed);
        saturation += (target - saturation) * t;
        m_ColorGrading->saturation = saturation;
        co_await engine::NextFrame{};
    }
    // Reached when the routine resumes after RestoreDefaultProfile has cleared the flag.
    m_ColorGrading->saturation = m_DefaultSaturation;
}

void PostProcessingManager::EnableAimBlur(bool enable) {
    if (!m_Profile) return;
    if (auto* blur = m_Profile->GetSetting<engine::DepthOfField>()) blur->enabled = enable;
}

}  // namespace Vardex
