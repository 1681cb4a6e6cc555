#pragma once
// The scene's post-processing service: drains the colour out of the picture when the player dies and
// switches the aim blur. It works on a private copy of the volume's profile and puts the authored profile
// back when it is destroyed. Found through Singleton; without a volume (or without colour grading or
// depth of field in its profile) the matching calls do nothing.

#include "engine/render/ColorGrading.h"
#include "engine/render/PostProcessVolume.h"
#include "framework/core/Singleton.h"

namespace Vardex {

class PostProcessingManager : public Singleton<PostProcessingManager> {
public:
    engine::Ref<engine::PostProcessVolume> m_PPVolume;
    float m_DeathAnimSpeed = 1.0f;
    float m_MinSaturationAmount = -1.0f;  // -1 to 0

    bool PlayerDead() const noexcept { return m_PlayerDead; }

    // Starts draining the saturation toward m_MinSaturationAmount × 100 until RestoreDefaultProfile.
    void DoDeathAnim();
    // Ends the death effect: the default saturation comes back.
    void RestoreDefaultProfile() { m_PlayerDead = false; }
    void EnableAimBlur(bool enable);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine DeathAnim();

    engine::PostProcessProfilePtr m_EditorProfile;
    engine::PostProcessProfilePtr m_Profile;
    float m_DefaultSaturation = 0.0f;
    engine::ColorGrading* m_ColorGrading = nullptr;  // inside m_Profile, which this manager owns
    bool m_PlayerDead = false;
};

}  // namespace Vardex
