/*
 * Cleans NaN out of vectors, eases a 0 to 1 value, and fans a set of directions out between two
 * given ones. The three helpers keep no state and do not call each other.
 */
#include "framework/core/MATH_UTILS.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Vardex {

engine::Vector3 MATH_UTILS::GetNaNSafeVector3(const engine::Vector3& v) {
    auto safe = [](float c) { return std::isnan(c) ? 0.0f : c; };
    return {safe(v.x), safe(v.y), safe(v.z)};
}

float MATH_UTILS::GetBezier(float t) {
    t = engine::Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

std::vector<engine::Vector3> MATH_UTILS::GetArchVertices(const engine::Vector3& startDirection,
                                                         const engine::Vector3& endDirection, float,
                                                         int vertexCount,
                                                         const engine::Transform* relativeTo) {
    if (vertexCount > kMaxArchVertices) vertexCount = kMaxArchVertices;
    // A zero or negative count also becomes 3, so the division below has a positive divisor.
    if (vertexCount < 4) vertexCount = 3;

    // With 90 degrees between the directions and a count of 3, the step is 30 and the results lie
    // at 0, 30 and 60 degrees; the end direction itself is not among them.
    const float step = engine::Vector3::Angle(startDirection, endDirection) / static_cast<float>(vertexCount);
    engine::Vector3 axis = engine::Vector3::Cross(startDirection, endDirection);
    if (axis.SqrMagnitude() < 1e-12f) {
        // Parallel or opposite: any axis square to the start direction turns it toward the end.
        axis = engine::Vector3::Cross(startDirection, engine::Vector3::up);
        // A start direction along the up axis gives a zero cross product again, so the right axis
        // steps in.
        if (axis.SqrMagnitude() < 1e-12f)
            axis = engine::Vector3::Cross(startDirection, engine::Vector3::right);
    }

    std::vector<engine::Vector3> vertices;
    vertices.reserve(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        engine::Vector3 direction =
            engine::Quaternion::AngleAxis(step * static_cast<float>(i), axis) * startDirection;
        if (relativeTo) direction = relativeTo->TransformDirection(direction);
        vertices.push_back(direction);
    }
    return vertices;
}

}  // namespace Vardex
