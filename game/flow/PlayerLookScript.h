#pragma once
// The touch look: each frame, after every other update, turns the drag of the FixedTouchField into yaw
// of the player body and pitch of the camera, with optional limits and smoothing. The sensitivity lives
// in the player record (0 there means not set yet and becomes 0.5); the settings slider changes it. The
// route driver disables this component while the player walks; the target rotations are kept, so the
// view goes on from where it was.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {
class Slider;
}

class FixedTouchField;

class PlayerLookScript : public engine::Behaviour {
public:
    static constexpr float kDefaultSensitivity = 0.5f;

    engine::Ref<engine::Transform> PlayerCam;        // pitched
    engine::Ref<engine::Transform> PlayerTransform;  // yawed
    float XSensitivity = kDefaultSensitivity;        // degrees of yaw per pixel (state)
    float YSensitivity = kDefaultSensitivity;        // degrees of pitch per pixel (state)
    engine::Ref<::FixedTouchField> FixedTouchField;
    bool clampVerticalRotation = true;
    float MinimumClampX = -60.0f;
    float MaximumClampX = 60.0f;
    bool clampHorizontalRotation = false;
    float MinimumClampY = -180.0f;
    float MaximumClampY = 180.0f;
    bool smooth = false;
    float smoothTime = 5.0f;  // per second
    engine::Ref<engine::Slider> SensitivitySlider;
    engine::Quaternion m_CharacterTargetRot;  // state
    engine::Quaternion m_CameraTargetRot;     // state

    // Takes the stored sensitivity, or 0.5 written into the record when none is stored.
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void Init(engine::Transform* character, engine::Transform* camera);
    void LookRotation(engine::Transform* character, engine::Transform* camera);
    engine::Quaternion ClampRotationAroundXAxis(engine::Quaternion q) const;
    engine::Quaternion ClampRotationAroundYAxis(engine::Quaternion q) const;
    // Bound to the slider: both sensitivities, and the record's when there is one.
    void SetPlayerSensitivity(float sensitivity);
};
