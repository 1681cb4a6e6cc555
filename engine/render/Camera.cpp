/*
 * Finds the active cameras in the render system's list and converts points between world, viewport
 * and screen space. World-to-screen conversions and back are chained through the viewport ones,
 * and PixelRect ties the results to the screen's size. No matrix is kept: each call works from the
 * transform and the public fields as they stand, so a change to either shows in the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Camera::Awake() {
    RenderSystem::Get().AddCamera(this);
}

Camera* Camera::Main() {
    Camera* found = nullptr;
    RenderSystem::Get().ForEachCamera([&](Camera& c) {
        // The walk goes on after a match, so the test on found is what keeps the first one.
        if (!found && c.IsActiveAndEnabled() && c.CompareTag("MainCamera")) found = &c;
    });
    return found;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    RenderSystem::Get().ForEachCamera([&](Camera& c) {
        if (c.IsActiveAndEnabled()) out.push_back(&c);
    });
    // Stable, so cameras of equal depth keep the render system's order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // Clamping the edges, not the size, cuts off what hangs outside the screen: x 0.5 with width 1
    // on a 1920-pixel screen runs from 960 to 1920.
    const float x0 = std::clamp(rect.XMin(), 0.0f, 1.0f), x1 = std::clamp(rect.XMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(rect.YMin(), 0.0f, 1.0f), y1 = std::clamp(rect.YMax(), 0.0f, 1.0f);
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::PixelWidth() const {
    return static_cast<int>(std::lround(PixelRect().width));
}
int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    // An empty rectangle gives 1, which avoids a division by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    // Unit scale keeps this the inverse of WorldToCameraMatrix even when the transform is scaled.
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::one);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    // The rotation's transpose, then the position moved to the origin (scale never reaches the view).
    const Transform& t = GetTransform();
    const Quaternion inv = Quaternion::Inverse(t.Rotation());
    return Matrix4x4::Rotate(inv) * Matrix4x4::Translate(-t.Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(view, 1.0f);
    // In perspective, w is 0 for a point level with the eye, so a tiny value replaces it. A point
    // behind the camera keeps its negative w and comes out mirrored; its negative z tells it
    // apart.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f, z = viewport.z;
    Vector3 view;
    if (orthographic) {
        view = {nx * orthographicSize * Aspect(), ny * orthographicSize, z};
    } else {
        // Undoes the projection from the view's half height at distance z. With a field of view of
        // 60, aspect 2 and z 10, viewport (1, 0.5) gives view x = 10 * 0.577 * 2, about 11.5, and
        // y = 0.
        const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        view = {nx * z * tanHalf * Aspect(), ny * z * tanHalf, z};
    }
    return CameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = PixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Transform& eye = GetTransform();
    if (orthographic) return Ray(ViewportToWorldPoint({viewport.x, viewport.y, 0.0f}), eye.Forward());
    // The near plane only supplies a second point for the direction; at distance 0 it would
    // coincide with the eye and leave none.
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    return Ray(eye.Position(), nearPoint - eye.Position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
