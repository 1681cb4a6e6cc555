#pragma once
// A free-flying inspection camera: hold the secondary mouse button to look around, WASD to fly, Q/E
// down and up, Left Shift for ten times the speed, the wheel to change the boost (speed × 2^boost),
// Escape to quit. The view eases towards where the input put it: `positionLerpTime` and
// `rotationLerpTime` are the seconds it takes to cover 99 % of the way, whatever the frame rate.

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class FreeFly_Camera : public engine::Behaviour {
public:
    // Where the camera is (or is going): angles in degrees, unbounded, so yaw blends never wrap.
    class CameraState {
    public:
        float yaw = 0.0f;
        float pitch = 0.0f;
        float roll = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;

        void SetFromTransform(const engine::Transform& t);
        // Moves by a translation given in the state's own frame.
        void Translate(const engine::Vector3& translation);
        // Angles move towards the target by rotationFraction, the position by positionFraction.
        void LerpTowards(const CameraState& target, float positionFraction, float rotationFraction);
        void UpdateTransform(engine::Transform& t) const;
    };

    CameraState m_TargetCameraState;
    CameraState m_InterpolatingCameraState;
    float boost = 3.5f;
    float positionLerpTime = 0.2f;  // 0.001 … 1
    engine::AnimationCurve mouseSensitivityCurve{{0.0f, 0.5f, 0.0f, 5.0f}, {1.0f, 2.5f, 0.0f, 0.0f}};
    float rotationLerpTime = 0.01f;  // 0.001 … 1
    bool invertY = false;

    static constexpr float kMinLerpTime = 0.001f;
    static constexpr float kMaxLerpTime = 1.0f;

    // The fraction of the remaining way to cover in one frame so that 99 % is covered in lerpTime
    // seconds (lerpTime held to 0.001 … 1).
    static float BlendFraction(float lerpTime, float deltaTime);

    void OnEnable() override;
    void Update() override;
};
