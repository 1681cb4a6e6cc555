#pragma once
// Small vector and curve helpers shared by the framework's camera, equipment and effects code.

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Vardex {

struct MATH_UTILS {
    // Each NaN component becomes 0; infinities stay.
    static engine::Vector3 GetNaNSafeVector3(const engine::Vector3& v);

    // The smoothstep curve t² (3 - 2t), with t clamped to [0, 1].
    static float GetBezier(float t);

    static constexpr int kMaxArchVertices = 100;
    // vertexCount directions turned from startDirection toward endDirection in equal steps of
    // (angle between them / vertexCount), the first one being startDirection itself. vertexCount is at
    // most 100, and counts below 4 become 3. With relativeTo, each direction is turned by its rotation.
    // The radius is accepted for the callers' convenience; the results are directions, not scaled by it.
    static std::vector<engine::Vector3> GetArchVertices(const engine::Vector3& startDirection,
                                                        const engine::Vector3& endDirection, float radius,
                                                        int vertexCount,
                                                        const engine::Transform* relativeTo = nullptr);
};

}  // namespace Vardex
