#pragma once
// A strategy-style camera that looks down at a target point on the ground from a distance: WASD, the
// screen edges and a Left Shift + middle-button drag pan the target, Q/E and a middle-button drag turn
// the view (pitch held between 5 and 80 degrees), F/R and the wheel zoom between the distance bounds. It
// can follow an object or travel to a point (GoTo); any pan input cancels both. The camera stays at
// least 10 units above the terrain under it or, without a terrain, above the colliders of
// `groundLayers` found by a downward ray.
//
// Put it on the camera's own object; the camera's rotation is the view, its position is derived every
// frame from `cameraTarget` and `currentCameraDistance`.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class Terrain;
}

class TopDown_Camera : public engine::Behaviour {
public:
    float zoomSpeed = 100.0f;
    float minZoomDistance = 5.0f;
    float maxZoomDistance = 100.0f;
    float rotationSpeed = 50.0f;
    bool allowScreenEdgeMovement = true;
    float screenEdgeSize = 100.0f;
    float screenEdgeSpeed = 0.5f;
    engine::Ref<engine::GameObject> objectToFollow;
    engine::Vector3 cameraTarget;
    bool adaptToTerrainHeight = true;
    engine::Ref<engine::Terrain> terrain;
    bool useKeyboardInput = true;
    bool useMouseInput = true;
    bool increaseSpeedWhenZoomedOut = true;
    bool correctZoomingOutRatio = true;
    bool smoothing = true;
    float mousePanMultiplier = 0.1f;
    float mouseRotationMultiplier = 0.2f;
    float mouseZoomMultiplier = 5.0f;
    float smoothingFactor = 0.1f;
    float goToSpeed = 0.1f;
    float panSpeed = 10.0f;
    float currentCameraDistance = 0.0f;
    engine::Vector3 lastMousePos;
    engine::Vector3 lastPanSpeed;
    engine::Vector3 goingToCameraTarget;
    bool doingAutoMovement = false;
    // Without a terrain: layers a downward ray looks for ground on (0, the default, looks for none).
    int groundLayers = 0;

    static constexpr float kMinPitch = 5.0f;
    static constexpr float kMaxPitch = 80.0f;
    static constexpr float kHeightAboveGround = 10.0f;

    // Travels to the point by itself and stops following.
    void GoTo(const engine::Vector3& position);
    void Follow(engine::GameObject* target);

    void Start() override;
    void Update() override;

private:
    void Pan(const engine::Vector3& mouseDelta);
    void Turn(const engine::Vector3& mouseDelta);
    void Zoom();
    void PlaceCamera();
    void MoveAutomatically();
    // The ground height under a point, when there is a terrain or a ground collider below it.
    bool GroundHeight(const engine::Vector3& point, float& height) const;

    // The pointer reads (0, 0), a screen corner, until the platform first reports it; the edge band
    // waits for that report so a window the mouse never entered does not pan by itself, and the jump
    // to the first reported position is not taken for a drag.
    bool pointerSeen_ = false;
};
