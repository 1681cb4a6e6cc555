#include "engine/math/Mathf.h"

#include <cstdint>

#include "engine/math/SmoothDampStep.h"

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    return detail::SmoothDampStep(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

int Mathf::ToIntSaturated(float integral) {
    if (std::isnan(integral)) return 0;
    if (integral >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (integral <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}

namespace {

// A fixed shuffle of 0..255 (repeated to avoid index wrapping), so noise is the same on every run.
constexpr std::uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Hash(int i) {
    return kPermutation[i & 255];
}

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Dot product of (x, y) with one of eight unit gradients spread every 45 degrees.
float Grad2(int hash, float x, float y) {
    constexpr float d = 0.70710678f;
    switch (hash & 7) {
        case 0:
            return x;
        case 1:
            return -x;
        case 2:
            return y;
        case 3:
            return -y;
        case 4:
            return d * (x + y);
        case 5:
            return d * (x - y);
        case 6:
            return d * (-x + y);
        default:
            return d * (-x - y);
    }
}

// Slope between 1 and 2 in size with a hashed sign.
float Grad1(int hash, float x) {
    const float g = 1.0f + static_cast<float>(hash & 7) / 7.0f;
    return (hash & 8) ? -g * x : g * x;
}

// Lattice cell index and the fractional position inside it. Huge inputs wrap with the table
// first, so the conversion to an integer is always defined.
int Cell(float v, float& fraction) {
    const float f = std::floor(v);
    fraction = v - f;
    const float wrapped = std::fabs(f) < 2147483648.0f ? f : std::fmod(f, 256.0f);
    return static_cast<int>(static_cast<std::int64_t>(wrapped) & 255);
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx, fy;
    const int ix = Cell(x, fx);
    const int iy = Cell(y, fy);
    const float u = Fade(fx);
    const float v = Fade(fy);
    const int a = Hash(ix) + iy;
    const int b = Hash(ix + 1) + iy;
    const float n00 = Grad2(Hash(a), fx, fy);
    const float n10 = Grad2(Hash(b), fx - 1.0f, fy);
    const float n01 = Grad2(Hash(a + 1), fx, fy - 1.0f);
    const float n11 = Grad2(Hash(b + 1), fx - 1.0f, fy - 1.0f);
    const float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
    // With unit gradients the raw value stays within +-sqrt(1/2); scale that onto [0, 1].
    return Clamp01(0.5f + n * 0.70710678f);
}

float Mathf::Perlin1D(float x) {
    if (!std::isfinite(x)) return 0.5f;
    float fx;
    const int ix = Cell(x, fx);
    const float n = LerpUnclamped(Grad1(Hash(ix), fx), Grad1(Hash(ix + 1), fx - 1.0f), Fade(fx));
    // Gradients are at most 2 in size, which bounds the raw value by +-1.
    return Clamp01(0.5f + 0.5f * n);
}

}  // namespace engine
