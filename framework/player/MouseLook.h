#pragma once
// Turns the player's LookInput into rotations: pitch on the look root (the camera's parent, about its x
// axis) and yaw on the player's root (about y), and publishes LookDirection. It runs after every other
// update of the frame, so pushes made during the frame (weapon recoil through MoveCamera) are part of
// LastMovement. A dead player or a locked view does not turn.
//
// Angles are degrees; a positive pitch looks down. Yaw is neither wrapped nor limited.

#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "framework/core/PlayerComponent.h"

namespace Vardex {

class MouseLook : public PlayerComponent {
public:
    engine::Ref<engine::Transform> m_LookRoot;
    engine::Ref<engine::Transform> m_PlayerRoot;
    bool m_Invert = false;
    // Degrees per unit of look input, and the same while aiming.
    float m_Sensitivity = 5.0f;
    float m_AimSensitivity = 2.5f;
    float m_RollAngle = 10.0f;
    float m_RollSpeed = 3.0f;
    // Smallest and largest pitch.
    engine::Vector2 m_DefaultLookLimits{-60.0f, 90.0f};

    float SensitivityFactor() const noexcept { return m_SensitivityFactor; }
    void SetSensitivityFactor(float factor) noexcept { m_SensitivityFactor = factor; }
    // x = pitch, y = yaw.
    const engine::Vector2& LookAngles() const noexcept { return m_LookAngles; }
    // Places the view (a spawn, a loaded game); the transforms follow at the next look step.
    void SetLookAngles(const engine::Vector2& angles) noexcept { m_LookAngles = angles; }
    // The change of the look angles in the last frame.
    const engine::Vector2& LastMovement() const noexcept { return m_LastMovement; }
    // The smoothed roll (from sideways look input); no rotation uses it.
    float CurrentRollAngle() const noexcept { return m_CurrentRollAngle; }

    // Adds to the pitch and the yaw directly (weapon recoil).
    void MoveCamera(float verticalMove, float horizontalMove);
    // The angles were restored by a save system and must not be reset at start.
    void OnLoad() noexcept { m_Loaded = true; }
    // Wraps by one turn beyond ±360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void LookAround(Vardex::Player& player);

    float m_SensitivityFactor = 1.0f;
    engine::Vector2 m_LastMovement;
    float m_CurrentRollAngle = 0.0f;
    engine::Vector2 m_LookAngles;
    bool m_Loaded = false;
};

}  // namespace Vardex
