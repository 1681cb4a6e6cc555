#include "engine/render/ShadowCascade.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

namespace engine {

ShadowCascade ShadowCascade::Fit(const Camera& camera, const Vector3& lightDirection, float distance,
                                 int resolution, float reach) {
    ShadowCascade cascade;
    const float nearZ = camera.nearClipPlane;
    const float farZ = std::max(std::min(distance, camera.farClipPlane), nearZ + 0.01f);
    cascade.distance = farZ;

    // The bounding sphere of the view slice: its centre on the view axis, where the near and far corners
    // are equally far from it (clamped into the slice for very wide views).
    const Vector3 nearCorner = camera.ViewportToWorldPoint({1, 1, nearZ});
    const Vector3 farCorner = camera.ViewportToWorldPoint({1, 1, farZ});
    const Vector3 eye = camera.ViewportToWorldPoint({0.5f, 0.5f, 0.0f});
    const Vector3 axis = (camera.ViewportToWorldPoint({0.5f, 0.5f, farZ}) - eye) / farZ;
    const float nearHalf2 = (nearCorner - (eye + axis * nearZ)).SqrMagnitude();
    const float farHalf2 = (farCorner - (eye + axis * farZ)).SqrMagnitude();
    const float along =
        std::clamp(0.5f * (nearZ + farZ) + (farHalf2 - nearHalf2) / (2.0f * (farZ - nearZ)), nearZ, farZ);
    Vector3 centre = eye + axis * along;
    const float radius =
        std::sqrt(std::max((nearCorner - centre).SqrMagnitude(), (farCorner - centre).SqrMagnitude()));

    // The light's view: looking along its direction, the centre snapped to whole texels in that view.
    const Vector3 dir = lightDirection.SqrMagnitude() > 1e-12f ? lightDirection.Normalized() : Vector3::down;
    const Vector3 upHint = std::abs(dir.y) > 0.99f ? Vector3::forward : Vector3::up;
    const Quaternion rotation = Quaternion::LookRotation(dir, upHint);
    const Matrix4x4 toLight = Matrix4x4::Rotate(Quaternion::Inverse(rotation));
    const int texels = std::max(resolution, 1);
    cascade.texelWorld = 2.0f * radius / static_cast<float>(texels);
    Vector3 c = toLight.MultiplyPoint3x4(centre);
    c.x = std::round(c.x / cascade.texelWorld) * cascade.texelWorld;
    c.y = std::round(c.y / cascade.texelWorld) * cascade.texelWorld;
    const Matrix4x4 view = Matrix4x4::Translate(-c) * toLight;
    cascade.depthRange = 2.0f * radius + reach;
    cascade.viewProjection =
        Matrix4x4::Ortho(-radius, radius, -radius, radius, -radius - reach, radius) * view;
    return cascade;
}

}  // namespace engine
