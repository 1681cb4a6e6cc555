/*
 * Builds, applies, inverts and prints 4x4 transforms stored by column, so m[c][r] is column c, row
 * r, and translation sits in m[3]. The builders fill a glm matrix column by column and wrap it,
 * and the multiply methods read the same layout back. Inputs that would divide by zero yield the
 * constants zero (inversion) or identity (projections).
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <ostream>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/TextFormat.h"

namespace engine {

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
    : m(c0.ToGlm(), c1.ToGlm(), c2.ToGlm(), c3.ToGlm()) {}

Matrix4x4 Matrix4x4::Inverse() const {
    const float det = glm::determinant(m);
    // The test is exact, so a tiny nonzero determinant is still inverted. Underflow counts as
    // singular: a uniform scale of 1e-16 has determinant 1e-48, which a float rounds to 0.
    if (det == 0.0f || !std::isfinite(det)) return zero;
    return Matrix4x4(glm::inverse(m));
}

Matrix4x4 Matrix4x4::Transpose() const {
    return Matrix4x4(glm::transpose(m));
}

float Matrix4x4::Determinant() const {
    return glm::determinant(m);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, 1.0f);
    // Under Perspective w equals the view-space z, so points in the camera's own plane come here.
    if (r.w == 0.0f) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Ignores the bottom row, so it matches MultiplyPoint only when that row is 0 0 0 1, which
// Perspective breaks.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    glm::mat4 r = glm::mat4_cast(rotation.ToGlm());
    // Scaling columns gives R * S, so scale acts along the object's own axes; scaling rows would
    // give S * R.
    r[0] *= scale.x;
    r[1] *= scale.y;
    r[2] *= scale.z;
    r[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
    return Matrix4x4(r);
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    glm::mat4 r(1.0f);
    r[3] = glm::vec4(v.x, v.y, v.z, 1.0f);
    return Matrix4x4(r);
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    return Matrix4x4(glm::mat4_cast(q.ToGlm()));
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    return Matrix4x4(glm::mat4(glm::vec4(v.x, 0, 0, 0), glm::vec4(0, v.y, 0, 0), glm::vec4(0, 0, v.z, 0),
                               glm::vec4(0, 0, 0, 1)));
}

// Degenerate settings (zero aspect from a minimised window, near == far) give the identity
// instead of a matrix full of infinities.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    const float tanHalf = std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    if (aspect == 0.0f || tanHalf == 0.0f || zNear == zFar || !std::isfinite(tanHalf)) return identity;
    glm::mat4 r(0.0f);
    r[0][0] = 1.0f / (aspect * tanHalf);
    r[1][1] = 1.0f / tanHalf;
    r[2][2] = (zFar + zNear) / (zFar - zNear);
    // Copies view z into w for the later divide. With near 1 and far 3, depth is (2z - 3) / z: -1
    // at z = 1 and +1 at z = 3.
    r[2][3] = 1.0f;
    r[3][2] = -(2.0f * zFar * zNear) / (zFar - zNear);
    return Matrix4x4(r);
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (left == right || bottom == top || zNear == zFar) return identity;
    glm::mat4 r(1.0f);
    r[0][0] = 2.0f / (right - left);
    r[1][1] = 2.0f / (top - bottom);
    r[2][2] = 2.0f / (zFar - zNear);
    // Recentres the range: left 0 and right 10 give x * 0.2 - 1, running from -1 to 1.
    r[3][0] = -(right + left) / (right - left);
    r[3][1] = -(top + bottom) / (top - bottom);
    r[3][2] = -(zFar + zNear) / (zFar - zNear);
    return Matrix4x4(r);
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // The camera's rotation, transposed, then the camera position moved to the origin.
    const Quaternion q = Quaternion::LookRotation(target - eye, up);
    const Vector3 r = q * Vector3::right;
    const Vector3 u = q * Vector3::up;
    const Vector3 f = q * Vector3::forward;
    glm::mat4 v(1.0f);
    const Vector3 axes[3] = {r, u, f};
    for (int row = 0; row < 3; ++row) {
        // Axes go in as rows because the inverse of a rotation is its transpose.
        for (int col = 0; col < 3; ++col) v[col][row] = axes[row][col];
    }
    // The offset applies after the rotation, so eye is projected on each axis. An eye at (0, 0,
    // -5) facing the origin gives 5 in z, placing the origin 5 ahead.
    v[3][0] = -Vector3::Dot(r, eye);
    v[3][1] = -Vector3::Dot(u, eye);
    v[3][2] = -Vector3::Dot(f, eye);
    return Matrix4x4(v);
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat) {
    for (int row = 0; row < 4; ++row) {
        os << (row == 0 ? "[" : " ");
        for (int col = 0; col < 4; ++col) os << (col ? " " : "") << FormatShortest(mat(row, col));
        os << (row == 3 ? "]" : "\n");
    }
    return os;
}

}  // namespace engine
