/*
 * Derives the camera's position each frame from a target point, a distance and the transform's own
 * rotation. Update runs its steps in a fixed order: Pan shifts cameraTarget, Turn writes the
 * rotation, Zoom sets the distance, and PlaceCamera combines the three. MoveAutomatically comes
 * last, so a step of a GoTo journey shows in the next frame's placement. While an object is
 * followed, PlaceCamera also pulls cameraTarget towards it.
 */
#include "demo/TopDown_Camera.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Terrain.h"

using engine::Input;
using engine::KeyCode;
using engine::Mathf;
using engine::Vector3;

namespace {

constexpr int kMiddleButton = 2;
constexpr float kArrivedDistance = 1.0f;
// Ground rays start this far above the camera, so a roof the camera has sunk into still counts.
constexpr float kGroundRayHeadroom = 1000.0f;

// Euler read-back is in [0, 360); pitch limits need the signed angle (350 is 10 degrees up).
float SignedAngle(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

}  // namespace

void TopDown_Camera::GoTo(const Vector3& position) {
    goingToCameraTarget = position;
    doingAutoMovement = true;
    // PlaceCamera would otherwise keep pulling cameraTarget back to the followed object during the
    // journey.
    objectToFollow = nullptr;
}

void TopDown_Camera::Follow(engine::GameObject* target) {
    objectToFollow = target;
}

void TopDown_Camera::Start() {
    // Starts halfway between the bounds, 52.5 with the defaults of 5 and 100; a distance set
    // before Start is replaced.
    currentCameraDistance = minZoomDistance + (maxZoomDistance - minZoomDistance) * 0.5f;
    lastMousePos = Vector3::zero;
}

void TopDown_Camera::Update() {
    const Vector3 mousePos = engine::ToVector3(Input::MousePosition());
    if (!pointerSeen_ && mousePos != lastMousePos) {  // the first report is where it is, not motion
        pointerSeen_ = true;
        lastMousePos = mousePos;
    }
    const Vector3 mouseDelta = mousePos - lastMousePos;
    Pan(mouseDelta);
    Turn(mouseDelta);
    Zoom();
    PlaceCamera();
    MoveAutomatically();
    // Stored in frames without a drag as well, so the first delta of a drag covers one frame and
    // not all movement since the last drag.
    lastMousePos = mousePos;
}

void TopDown_Camera::Pan(const Vector3& mouseDelta) {
    Vector3 input;
    if (useKeyboardInput) {
        if (Input::GetKey(KeyCode::A)) input.x -= 1.0f;
        if (Input::GetKey(KeyCode::D)) input.x += 1.0f;
        if (Input::GetKey(KeyCode::S)) input.z -= 1.0f;
        if (Input::GetKey(KeyCode::W)) input.z += 1.0f;
    }
    if (allowScreenEdgeMovement && pointerSeen_) {
        const engine::Vector2 pointer = Input::MousePosition();
        if (pointer.x < screenEdgeSize)
            input.x -= screenEdgeSpeed;
        else if (pointer.x > static_cast<float>(engine::Screen::Width()) - screenEdgeSize)
            input.x += screenEdgeSpeed;
        // Tested apart from the horizontal edges, so a pointer in a corner pans along both axes.
        if (pointer.y < screenEdgeSize)
            input.z -= screenEdgeSpeed;
        else if (pointer.y > static_cast<float>(engine::Screen::Height()) - screenEdgeSize)
            input.z += screenEdgeSpeed;
    }
    if (useMouseInput && Input::GetMouseButton(kMiddleButton) && Input::GetKey(KeyCode::LeftShift)) {
        // The target moves against the pointer, as if the ground were being dragged: 20 pixels to
        // the right adds -2 to input.x at the default multiplier.
        input.x -= mouseDelta.x * mousePanMultiplier;
        input.z -= mouseDelta.y * mousePanMultiplier;
    }
    // Tested before smoothing, so only real input cancels the automatic modes. The glide still
    // left in lastPanSpeed after a key is released does not end a follow or a journey begun
    // meanwhile.
    if (input.SqrMagnitude() >= 1e-10f) {
        objectToFollow = nullptr;
        doingAutoMovement = false;
    }
    if (smoothing) {
        // The fraction applies per frame: at 0.1 a held key reaches 0.1, 0.19 and then 0.271 of
        // its full input, and the pan fades out the same way after release.
        lastPanSpeed = Vector3::Lerp(lastPanSpeed, input, Mathf::Clamp01(smoothingFactor));
        input = lastPanSpeed;
    }
    // Turned by the view's yaw (and roll) only, so panning stays on the ground plane.
    const Vector3 angles = GetTransform().EulerAngles();
    const Vector3 world = engine::Quaternion::Euler(0.0f, angles.y, angles.z) * input;
    // The square root softens the gain: at distance 25 panning is 5 times as fast as at 1, and at
    // 100 it is 10 times.
    const float speedFactor = increaseSpeedWhenZoomedOut ? Mathf::Sqrt(currentCameraDistance) : 1.0f;
    cameraTarget = cameraTarget + world * (panSpeed * speedFactor * engine::Time::DeltaTime());
}

void TopDown_Camera::Turn(const Vector3& mouseDelta) {
    float yawInput = 0.0f;
    float pitchInput = 0.0f;
    if (useKeyboardInput) {
        if (Input::GetKey(KeyCode::Q)) yawInput = 1.0f;
        if (Input::GetKey(KeyCode::E)) yawInput = -1.0f;
    }
    if (useMouseInput && Input::GetMouseButton(kMiddleButton) && !Input::GetKey(KeyCode::LeftShift)) {
        yawInput += mouseDelta.x * mouseRotationMultiplier;
        pitchInput = -mouseDelta.y * mouseRotationMultiplier;
    }
    const float step = engine::Time::DeltaTime() * rotationSpeed;
    const Vector3 angles = GetTransform().EulerAngles();
    // A read-back of 350 becomes -10 and is held to 5; without the signed angle it would be held
    // to 80, at the opposite limit.
    const float pitch = Mathf::Clamp(SignedAngle(angles.x) + pitchInput * step, kMinPitch, kMaxPitch);
    GetTransform().SetEulerAngles({pitch, angles.y + yawInput * step, angles.z});
}

void TopDown_Camera::Zoom() {
    float zoomInput = 0.0f;
    if (useKeyboardInput) {
        if (Input::GetKey(KeyCode::F)) zoomInput = 1.0f;
        if (Input::GetKey(KeyCode::R)) zoomInput = -1.0f;
    }
    if (useMouseInput) zoomInput -= Input::GetAxis("Mouse ScrollWheel") * mouseZoomMultiplier;
    const float range = maxZoomDistance - minZoomDistance;
    // The ratio runs from 1 at the nearest distance to 3 at the farthest, and is 2 at 52.5 with
    // the default bounds. Testing the range first avoids dividing by zero when both bounds are
    // equal.
    const float ratio = correctZoomingOutRatio && range > 0.0f
                            ? (currentCameraDistance - minZoomDistance) / range * 2.0f + 1.0f
                            : 1.0f;
    currentCameraDistance =
        Mathf::Clamp(currentCameraDistance + ratio * zoomInput * engine::Time::DeltaTime() * zoomSpeed,
                     minZoomDistance, maxZoomDistance);
}

void TopDown_Camera::PlaceCamera() {
    if (const engine::GameObject* followed = objectToFollow.Get())
        cameraTarget =
            Vector3::Lerp(cameraTarget, followed->GetTransform().Position(), Mathf::Clamp01(goToSpeed));
    engine::Transform& t = GetTransform();
    Vector3 position = cameraTarget - t.Forward() * currentCameraDistance;
    float ground = 0.0f;
    // Only the height is raised. The rotation stays as Turn left it, so a lifted camera looks past
    // cameraTarget rather than straight at it.
    if (adaptToTerrainHeight && GroundHeight(position, ground))
        position.y = Mathf::Max(position.y, ground + kHeightAboveGround);
    t.SetPosition(position);
}

void TopDown_Camera::MoveAutomatically() {
    if (!doingAutoMovement) return;
    cameraTarget = Vector3::Lerp(cameraTarget, goingToCameraTarget, Mathf::Clamp01(goToSpeed));
    // Each step covers a fraction of what remains, so the journey needs a distance at which it
    // counts as done. From 100 units away at 0.1 per frame, that takes 44 frames.
    if (Vector3::Distance(cameraTarget, goingToCameraTarget) < kArrivedDistance) doingAutoMovement = false;
}

bool TopDown_Camera::GroundHeight(const Vector3& point, float& height) const {
    // A terrain that is set decides alone; the ray below is not tried as well.
    if (const engine::Terrain* ground = terrain.Get()) {
        height = ground->SampleHeight(point) + ground->GetPosition().y;
        return true;
    }
    if (groundLayers == 0) return false;
    engine::RaycastHit hit;
    const Vector3 origin{point.x, point.y + kGroundRayHeadroom, point.z};
    if (!engine::Physics::Raycast(origin, Vector3::down, hit, engine::Physics::kMaxCastDistance, groundLayers,
                                  engine::QueryTriggerInteraction::Ignore))
        return false;
    height = hit.point.y;
    return true;
}
