#pragma once
// Lowers the camera root while the player crouches and raises it again on standing up, easing the
// height over m_CrouchEasing. It sits on the camera root, a child of the player.

#include "framework/core/Easer.h"
#include "framework/core/EasingOptions.h"
#include "framework/core/PlayerComponent.h"

namespace Vardex {

class RootHeightHandler : public PlayerComponent {
public:
    // Vertical offset of the root while crouched, clamped to -2 to 0.
    float m_CrouchOffset = -1.0f;
    EasingOptions m_CrouchEasing;

    float CurrentOffset() const noexcept { return m_CurrentOffsetOnY; }

    void Start() override;
    void Update() override;

private:
    void OnCrouchStart();
    void OnCrouchStop() { StartHeightChange(0.0f); }
    void StartHeightChange(float target);

    float m_CurrentOffsetOnY = 0.0f;
    float m_InitialHeight = 0.0f;
    Easer m_HeightEaser;
    bool m_Changing = false;
    float m_StartOffset = 0.0f;
    float m_TargetOffset = 0.0f;
};

}  // namespace Vardex
