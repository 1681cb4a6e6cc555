#pragma once
// A 2D affine map (rotation, scale, shear and translation) from a user-interface object's own space to
// screen pixels. x' = a x + c y + tx, y' = b x + d y + ty. Most interface objects are neither rotated nor
// scaled, so the axis-aligned case is checked first wherever it saves work.

#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    constexpr Vector2 Apply(const Vector2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    constexpr Vector2 ApplyVector(const Vector2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr bool IsAxisAligned() const { return b == 0.0f && c == 0.0f; }

    // This map applied after `inner`.
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    // False (and `out` untouched) when the map squashes space flat, e.g. a zero scale.
    bool Invert(Affine2D& out) const {
        const float det = a * d - b * c;
        if (det == 0.0f || !std::isfinite(det)) return false;
        const float inv = 1.0f / det;
        out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }

    static constexpr Affine2D Translation(const Vector2& t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
};

}  // namespace engine
