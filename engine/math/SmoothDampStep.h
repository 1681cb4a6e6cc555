#pragma once
// Internal: the one critically damped spring step behind Mathf::SmoothDamp and the vector
// SmoothDamp functions, written once for floats and vectors alike. The decay is the
// 1 / (1 + x + 0.48x^2 + 0.235x^3) approximation of exp(-x), accurate for frame-sized steps.
// Not part of the public API.

#include "engine/math/Mathf.h"

namespace engine::detail {

inline float DampClampLength(float v, float maxLength) {
    return Mathf::Clamp(v, -maxLength, maxLength);
}
inline float DampDot(float a, float b) {
    return a * b;
}
template <typename V>
V DampClampLength(const V& v, float maxLength) {
    return V::ClampMagnitude(v, maxLength);
}
template <typename V>
float DampDot(const V& a, const V& b) {
    return V::Dot(a, b);
}

// A smoothTime near 0 is raised to 1e-4 s; a deltaTime <= 0 (a paused frame) changes nothing.
// The step never passes the target: it lands on it and stops.
template <typename V>
V SmoothDampStep(const V& current, const V& target, V& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V change = DampClampLength(current - target, maxSpeed * smoothTime);
    const V goal = current - change;
    const V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    const V output = goal + (change + temp) * decay;
    if (DampDot(target - current, output - target) > 0.0f) {
        velocity = velocity * 0.0f;
        return target;
    }
    return output;
}

}  // namespace engine::detail
