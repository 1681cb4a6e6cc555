/*
 * Supplies a small value type whose simple arithmetic is constexpr and inline, while the heavier
 * operations are only declared here. Operations return new vectors, apart from the compound
 * assignments, Normalize and the velocity that SmoothDamp updates. Nothing guards against a zero
 * divisor or a non-unit normal, so callers must meet those conditions.
 */
#pragma once
// A 2D vector of floats: screen and UI positions, touch deltas, 2D directions. Equality is
// exact per component; use the distance helpers for tolerant comparisons.

#include <cmath>
#include <iosfwd>

#include <glm/vec2.hpp>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Deliberately not explicit, so a glm::vec2 can be passed where a Vector2 is expected; the way
    // back needs ToGlm.
    constexpr Vector2(const glm::vec2& v) : x(v.x), y(v.y) {}

    constexpr glm::vec2 ToGlm() const { return {x, y}; }

    // Index 0 is x, anything else is y (out-of-range indices never touch other memory).
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // The factor is a copy, so v *= v.x scales both components by the old x.
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // A zero divisor gives infinities or NaN under IEEE floats; Normalized is the form that checks
    // the length.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths; the limit must then be squared too.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Unit-length copy, or the zero vector when the length is 1e-5 or less.
    Vector2 Normalized() const;
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    // A t outside [0, 1] extrapolates along the line: from (0, 0) to (10, 0), t = 1.5 gives (15,
    // 0).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0 when either vector has no length.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle with the sign of the turn: positive counter-clockwise (x toward y).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // The vector turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // The normal must have unit length, or the result is scaled wrongly. Direction (1, -1) on
    // normal (0, 1) has dot -1, so f is 2 and the result is (1, 1).
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        const float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    // The caller keeps velocity between calls and passes the same variable each frame, since each
    // step reads and rewrites it. The infinite default for maxSpeed leaves the distance unclamped.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                              float smoothTime, float deltaTime, float maxSpeed = Mathf::Infinity);

    // Declared const here and defined constexpr after the struct, because the type is still
    // incomplete at this point.
    static const Vector2 zero, one, up, down, left, right;
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator+(const Vector2& v) {
    return v;
}
constexpr Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}
// Follows float comparison: 0 equals -0, and a vector holding NaN is unequal even to itself.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Vector2& v);

// Being inline, these may sit in a header included by many sources and still be one object each.
// They are constant-initialised, so other static initialisers can use them.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace engine
