/*
 * Takes the clip planes from the matrix rows: a visible point has x, y and z between -w and w, so
 * each plane is the last row plus or minus another. They stay unnormalised, as only the sign is
 * tested.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const Matrix4x4& m) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    planes_[0] = r3 + r0;
    planes_[1] = r3 - r0;
    planes_[2] = r3 + r1;
    planes_[3] = r3 - r1;
    planes_[4] = r3 + r2;
    planes_[5] = r3 - r2;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vector4& p : planes_) {
        // How far the box extends along the plane's normal, which gives its innermost corner.
        const float reach =
            std::abs(p.x) * box.extents.x + std::abs(p.y) * box.extents.y + std::abs(p.z) * box.extents.z;
        if (p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
