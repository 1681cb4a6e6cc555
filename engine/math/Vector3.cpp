/*
 * Implements the Vector3 operations that need a square root, an arctangent or text output; the
 * component-wise ones are constexpr in the header. Most work from a squared length first, so the
 * degenerate case is settled before anything is divided. ProjectOnPlane builds on Project and
 * SignedAngle on Angle, so they share the same limits for very short vectors.
 */
#include "engine/math/Vector3.h"

#include <ostream>

#include "engine/math/SmoothDampStep.h"
#include "engine/math/TextFormat.h"

namespace engine {

namespace {
// Below this product of squared lengths an angle has no meaning.
constexpr float kAngleThresholdSqr = 1e-15f;
}  // namespace

Vector3 Vector3::Normalized() const {
    const float len = Magnitude();
    return len > Mathf::NormalizeThreshold ? *this / len : zero;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).Magnitude();
}

// A negative maxDistanceDelta moves away from target. The zero-distance test comes first because
// the last line divides by the distance.
Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float sqr = d.SqrMagnitude();
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + d / std::sqrt(sqr) * maxDistanceDelta;
}

// Neither vector needs unit length, since both atan2 arguments scale alike: (1,0,0) and (0,2,0)
// give atan2(2, 0), 90 degrees.
float Vector3::Angle(const Vector3& from, const Vector3& to) {
    if (from.SqrMagnitude() * to.SqrMagnitude() < kAngleThresholdSqr) return 0.0f;
    // atan2 keeps small angles accurate where acos of a dot product would not.
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

// Dividing by the squared length lets onNormal have another length than 1: (3,4,0) onto (2,0,0) is
// 6 / 4 = 1.5 times the normal, (3,0,0).
Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.SqrMagnitude();
    if (sqr < Mathf::Epsilon) return zero;
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = v.SqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float deltaTime, float maxSpeed) {
    return detail::SmoothDampStep(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << '(' << FormatShortest(v.x) << ", " << FormatShortest(v.y) << ", " << FormatShortest(v.z)
              << ')';
}

}  // namespace engine
