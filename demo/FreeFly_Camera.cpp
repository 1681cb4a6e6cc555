/*
 * Flies a camera by keeping two poses: input moves m_TargetCameraState at once, while
 * m_InterpolatingCameraState chases it and is what reaches the transform. OnEnable loads both from
 * the transform, so the view starts at rest where the object stands. After that Update overwrites
 * the transform each frame without reading it, so a move made by other code is lost unless the
 * component is enabled again.
 */
#include "demo/FreeFly_Camera.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"

using engine::Input;
using engine::KeyCode;
using engine::Mathf;
using engine::Vector3;

namespace {

constexpr int kSecondaryButton = 1;
constexpr float kLn001 = -4.605170186f;  // ln(0.01): what is left after 99 % of the way
constexpr float kRunFactor = 10.0f;
constexpr float kBoostPerNotch = 0.2f;

// Opposite keys cancel out. The sum is not normalised, so W with D gives a length of about 1.41.
Vector3 FlyDirection() {
    Vector3 d;
    if (Input::GetKey(KeyCode::W)) d = d + Vector3::forward;
    if (Input::GetKey(KeyCode::S)) d = d + Vector3::back;
    if (Input::GetKey(KeyCode::A)) d = d + Vector3::left;
    if (Input::GetKey(KeyCode::D)) d = d + Vector3::right;
    if (Input::GetKey(KeyCode::Q)) d = d + Vector3::down;
    if (Input::GetKey(KeyCode::E)) d = d + Vector3::up;
    return d;
}

}  // namespace

void FreeFly_Camera::CameraState::SetFromTransform(const engine::Transform& t) {
    const Vector3 angles = t.EulerAngles();
    pitch = angles.x;
    yaw = angles.y;
    roll = angles.z;
    const Vector3 position = t.Position();
    x = position.x;
    y = position.y;
    z = position.z;
}

void FreeFly_Camera::CameraState::Translate(const Vector3& translation) {
    const Vector3 world = engine::Quaternion::Euler(pitch, yaw, roll) * translation;
    x += world.x;
    y += world.y;
    z += world.z;
}

void FreeFly_Camera::CameraState::LerpTowards(const CameraState& target, float positionFraction,
                                              float rotationFraction) {
    yaw = Mathf::Lerp(yaw, target.yaw, rotationFraction);
    pitch = Mathf::Lerp(pitch, target.pitch, rotationFraction);
    roll = Mathf::Lerp(roll, target.roll, rotationFraction);
    x = Mathf::Lerp(x, target.x, positionFraction);
    y = Mathf::Lerp(y, target.y, positionFraction);
    z = Mathf::Lerp(z, target.z, positionFraction);
}

void FreeFly_Camera::CameraState::UpdateTransform(engine::Transform& t) const {
    t.SetPositionAndRotation({x, y, z}, engine::Quaternion::Euler(pitch, yaw, roll));
}

float FreeFly_Camera::BlendFraction(float lerpTime, float deltaTime) {
    const float time = Mathf::Clamp(lerpTime, kMinLerpTime, kMaxLerpTime);
    // The exponential makes the easing independent of frame rate. With a lerpTime of 0.2 and
    // frames of 0.1 s, each frame covers 0.9 of the way, so two leave 0.1 × 0.1 = 0.01, the same
    // as one frame of 0.2 s. The lower clamp on the time also keeps the division away from zero.
    return Mathf::Clamp01(1.0f - Mathf::Exp(kLn001 / time * deltaTime));
}

void FreeFly_Camera::OnEnable() {
    m_TargetCameraState.SetFromTransform(GetTransform());
    m_InterpolatingCameraState.SetFromTransform(GetTransform());
}

void FreeFly_Camera::Update() {
    if (Input::GetKey(KeyCode::Escape)) engine::Application::Quit();

    if (Input::GetMouseButtonDown(kSecondaryButton))
        engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    if (Input::GetMouseButtonUp(kSecondaryButton)) {
        engine::Cursor::SetVisible(true);
        engine::Cursor::SetLockState(engine::CursorLockMode::None);
    }

    if (Input::GetMouseButton(kSecondaryButton)) {
        const engine::Vector2 look{Input::GetAxis("Mouse X"),
                                   Input::GetAxis("Mouse Y") * (invertY ? 1.0f : -1.0f)};
        // The curve is read at the length of the whole movement, so both axes share one factor and
        // the direction of the turn is kept.
        const float sensitivity = mouseSensitivityCurve.Evaluate(look.Magnitude());
        m_TargetCameraState.yaw += look.x * sensitivity;
        m_TargetCameraState.pitch += look.y * sensitivity;
    }

    const float dt = engine::Time::DeltaTime();
    Vector3 translation = FlyDirection() * dt;
    if (Input::GetKey(KeyCode::LeftShift)) translation = translation * kRunFactor;
    boost += Input::MouseScrollDelta().y * kBoostPerNotch;
    // The boost is an exponent, so it scales the speed but cannot reverse it. The default 3.5
    // gives about 11.3 units per second, and a scroll delta of 1 multiplies that by 2^0.2, about
    // 1.15.
    translation = translation * Mathf::Pow(2.0f, boost);
    // Uses the target's angles, this frame's look included, so flight follows where the view is
    // heading rather than the eased pose.
    m_TargetCameraState.Translate(translation);

    m_InterpolatingCameraState.LerpTowards(m_TargetCameraState, BlendFraction(positionLerpTime, dt),
                                           BlendFraction(rotationLerpTime, dt));
    m_InterpolatingCameraState.UpdateTransform(GetTransform());
}
