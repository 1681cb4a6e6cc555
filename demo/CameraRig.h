#pragma once
// An orbiting showcase rig: a pivot whose child `cam` is the camera. Dragging with the primary button
// over the scene turns the pivot (Mouse X about the world's up axis, Mouse Y about the pivot's own left
// axis); the wheel moves a zoom anchor, "pos_new", along the camera's view and the camera eases towards
// it. Drags share the examples' pointer claim (ExamplesUI), so a drag that starts on a button does not
// turn the view; a rig that is disabled or destroyed mid-drag gives the claim back.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class CameraRig : public engine::Behaviour {
public:
    engine::Quaternion defaultRot;
    engine::Vector3 defaultPos;  // the zoom anchor's position in the rig's own space
    engine::Ref<engine::GameObject> cam;
    float zoomSens = 3.0f;
    float rotSens = 6.0f;
    engine::Vector3 pos_old;
    engine::Ref<engine::GameObject> pos_new;
    bool m_UILockInstigator = false;

    static constexpr float kZoomStep = 6.0f;  // anchor travel per unit of the wheel axis

    // Back to the rotation and zoom the rig started with (for a button).
    void ResetTransform();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
};
