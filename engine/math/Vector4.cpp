/*
 * Implements the Vector4 functions that need a square root or text output, with w counted as a
 * full fourth component in each length.
 */
#include "engine/math/Vector4.h"

#include <ostream>

#include "engine/math/TextFormat.h"

namespace engine {

Vector4 Vector4::Normalized() const {
    const float len = Magnitude();
    return len > Mathf::NormalizeThreshold ? *this / len : zero;
}

float Vector4::Distance(const Vector4& a, const Vector4& b) {
    return (a - b).Magnitude();
}

// Steps at most maxDistanceDelta along the 4D line and lands exactly on target when it is within
// reach; a negative step moves away.
Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 d = target - current;
    const float sqr = d.SqrMagnitude();
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + d / std::sqrt(sqr) * maxDistanceDelta;
}

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << '(' << FormatShortest(v.x) << ", " << FormatShortest(v.y) << ", " << FormatShortest(v.z)
              << ", " << FormatShortest(v.w) << ')';
}

}  // namespace engine
