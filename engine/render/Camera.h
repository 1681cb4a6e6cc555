#pragma once
// A view into the scene. The camera looks along its transform's forward (+z) with +x to the right and +y
// up on screen, in the engine's left-handed frame; the projection maps that view space to OpenGL clip
// space (depth -1 at the near plane, +1 at the far plane), so no axis is flipped anywhere.
//
// Screen points are in pixels with the origin at the bottom-left of the screen and y up, like pointer
// positions; viewport points run 0..1 over the camera's own rectangle, also from the bottom-left. The z
// of a screen or viewport point is the distance in world units in front of the camera.
//
// Cameras draw in ascending `depth`: a camera drawn later with ClearFlags::Depth paints over the earlier
// one (the held-equipment camera over the world camera).

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Ray.h"

namespace engine {

enum class CameraClearFlags {
    Skybox,      // a vertical gradient from RenderSettings' horizon colour to its sky colour
    SolidColor,  // backgroundColor
    Depth,       // keep the colour, clear the depth
    Nothing,
};

class Camera final : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera& other) = default;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};   // normalised viewport on the screen, from the bottom-left
    float depth = 0.0f;                  // drawing order, lowest first
    uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn

    void Awake() override;

    // The enabled camera on an object tagged "MainCamera" (the first created), else null.
    static Camera* Main();
    // Enabled cameras on active objects, in drawing order.
    static std::vector<Camera*> AllCameras();

    // The camera's rectangle in screen pixels, from Screen's size.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // Rays start at the eye (the camera's position) and point through the viewport point, so a hit distance
    // is the distance from the eye. An orthographic camera's rays start on its own plane, along forward.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
};

}  // namespace engine
