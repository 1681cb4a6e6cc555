#include "engine/math/Rng.h"

#include <cmath>

namespace engine {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// One fixed stream; it must be odd.
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

void Rng::Seed(std::uint64_t seed) {
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t Rng::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Rng::Value() {
    constexpr float kSteps = 16777215.0f;  // 2^24 - 1, so the top value maps to exactly 1
    return static_cast<float>(NextUInt() >> 8) / kSteps;
}

float Rng::Range(float a, float b) {
    const float v = a + (b - a) * Value();
    // Rounding in a + (b - a) * t can step one ulp outside the range; keep the promise.
    return a < b ? Mathf::Clamp(v, a, b) : Mathf::Clamp(v, b, a);
}

int Rng::Range(int a, int b) {
    if (a >= b) return a;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Reject the low values that would make some results more likely than others.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t r;
    do {
        r = NextUInt();
    } while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(a) + r % span);
}

Vector2 Rng::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Rng::InsideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Rng::OnUnitSphere() {
    // Uniform height and longitude give a uniform point on the sphere (Archimedes).
    const float z = Range(-1.0f, 1.0f);
    const float phi = Value() * 2.0f * Mathf::PI;
    const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Quaternion Rng::RotationUniform() {
    // Shoemake's method: three uniforms map to a uniform unit quaternion.
    const float u1 = Value();
    const float a = Value() * 2.0f * Mathf::PI;
    const float b = Value() * 2.0f * Mathf::PI;
    const float s1 = std::sqrt(1.0f - u1);
    const float s2 = std::sqrt(u1);
    return {s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)};
}

}  // namespace engine
