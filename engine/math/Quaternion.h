#pragma once
// Rotations as quaternions in the engine's left-handed frame (x right, y up, z forward).
// Positive angles follow the left-hand rule (clockwise when seen from the tip of the axis):
// yaw +90 turns forward into right, pitch +90 turns forward into down, roll +90 turns right
// into up.
// Euler angles are degrees applied z, then x, then y (roll, pitch, yaw), and read back in
// [0, 360). Components are kept raw: construction and products never normalise, so a
// non-unit value stays as given until someone calls Normalize().

#include <iosfwd>

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;  // a default rotation is the identity, never the degenerate all-zero value

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Quaternion(const glm::quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}

    glm::quat ToGlm() const { return glm::quat(w, x, y, z); }

    // q = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), in degrees.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Rotation of angleDegrees about axis (normalised here; a zero axis gives the identity).
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible. A zero
    // forward gives the identity; an up parallel to forward is replaced by the shortest turn.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // Shortest rotation taking the direction `from` onto `to` (identity for zero vectors).
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Spherical interpolation along the shorter arc; inputs are normalised first, so non-unit
    // values are fine. Slerp clamps t to [0, 1]; SlerpUnclamped extrapolates.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc, t clamped.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // The true inverse (conjugate / squared norm), so it also inverts non-unit values.
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Turns from toward to by at most maxDegreesDelta.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Euler angles (x, y, z) in degrees, each in [0, 360), such that Euler(result) == *this.
    Vector3 EulerAngles() const;
    // Unit-length copy; the identity when the length is 1e-5 or less.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }
    // Angle in degrees [0, 360] and unit axis; the axis is right (1, 0, 0) for a zero angle.
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;

    static const Quaternion identity;
};

// Composition: (a * b) applies b first, then a. Not normalised.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates v by q (q is assumed to be unit length).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
