#pragma once
// A 4x4 float matrix (column-major, wrapping glm::mat4) for transforms and projections.
// Points are column vectors: M * p, so (A * B) applies B first. TRS builds the usual
// local-to-world transform T * R * S.
//
// Projection convention: view space is left-handed like the world (the camera looks down +z,
// x right, y up); Perspective and Ortho map it to OpenGL clip space with depth -1 (near) to
// +1 (far). LookAt builds the matching world-to-view matrix.

#include <iosfwd>

#include <glm/mat4x4.hpp>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    glm::mat4 m{1.0f};

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const glm::mat4& g) : m(g) {}
    // From four columns.
    Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3);

    const glm::mat4& ToGlm() const { return m; }

    float& operator()(int row, int col) { return m[col][row]; }
    float operator()(int row, int col) const { return m[col][row]; }

    Vector4 GetColumn(int i) const { return m[i]; }
    void SetColumn(int i, const Vector4& c) { m[i] = c.ToGlm(); }
    Vector4 GetRow(int i) const { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }
    // The translation part (column 3).
    Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }

    // The inverse; the zero matrix when this matrix is singular (e.g. a zero scale).
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;

    // Full 4x4 product with the perspective divide (skipped when w is 0).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine product: rotation/scale then translation, no divide.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Rotation/scale only, for directions.
    Vector3 MultiplyVector(const Vector3& v) const;

    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    // Rotation matrix of q (q is assumed to be unit length).
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // Vertical field of view in degrees; depth maps to -1 at zNear and +1 at zFar.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // World-to-view matrix of a camera at eye looking at target; the inverse of
    // TRS(eye, LookRotation(target - eye, up), one).
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up = Vector3::up);

    static const Matrix4x4 identity, zero;
};

inline Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return Matrix4x4(a.m * b.m);
}
inline Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return a.m * v.ToGlm();
}
inline bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    return a.m == b.m;
}
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

inline constexpr Matrix4x4 Matrix4x4::identity{glm::mat4(1.0f)};
inline constexpr Matrix4x4 Matrix4x4::zero{glm::mat4(0.0f)};

}  // namespace engine
