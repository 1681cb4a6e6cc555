#pragma once
// The six planes of a view-projection matrix (OpenGL clip space), for culling boxes before drawing.

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace engine {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Matrix4x4& viewProjection);
    // False only when the box lies wholly outside one plane (a box near a corner may pass: that is safe).
    bool Intersects(const Bounds& box) const;

private:
    Vector4 planes_[6];  // xyz: inward normal, w: offset
};

}  // namespace engine
