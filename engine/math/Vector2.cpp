/*
 * Holds the Vector2 operations that need square roots, angles, damping or text. Lengths are
 * compared squared where possible, and divisions by a length come after a check for zero.
 */
#include "engine/math/Vector2.h"

#include <ostream>

#include "engine/math/SmoothDampStep.h"
#include "engine/math/TextFormat.h"

namespace engine {

namespace {
// Below this product of squared lengths an angle has no meaning.
constexpr float kAngleThresholdSqr = 1e-15f;
}  // namespace

Vector2 Vector2::Normalized() const {
    const float len = Magnitude();
    return len > Mathf::NormalizeThreshold ? *this / len : zero;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).Magnitude();
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 d = target - current;
    const float sqr = d.SqrMagnitude();
    // The zero test prevents a division by zero when the delta is negative, which moves away from
    // the target.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + d / std::sqrt(sqr) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    if (from.SqrMagnitude() * to.SqrMagnitude() < kAngleThresholdSqr) return 0.0f;
    // Cross and dot share the factor of both lengths, so atan2 needs no normalising: (1, 0) and
    // (0, 1) give 1 and 0, hence 90 degrees.
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    const float sqr = v.SqrMagnitude();
    // The root is taken only for vectors that are too long: (3, 4) limited to 2.5 has 25 > 6.25
    // and becomes (1.5, 2).
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                            float smoothTime, float deltaTime, float maxSpeed) {
    return detail::SmoothDampStep(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << '(' << FormatShortest(v.x) << ", " << FormatShortest(v.y) << ')';
}

}  // namespace engine
