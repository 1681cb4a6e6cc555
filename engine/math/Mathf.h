#pragma once
// Scalar maths for game code: clamps, interpolation, angle helpers, damping, rounding and
// gradient noise. Angles are in degrees unless a name says otherwise. Everything is a pure
// function of its arguments (no global state), so results are reproducible across runs.

#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float: a "strictly not zero" threshold, not a tolerance.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // Vectors and quaternions of this length or less normalise to zero (identity for rotations).
    static constexpr float NormalizeThreshold = 1e-5f;

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Lerp along the shortest way round the circle.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        const float d = target - current;
        if ((d < 0 ? -d : d) <= maxDelta) return target;
        return current + Sign(d) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    // Critically damped spring towards target that never overshoots it. A smoothTime near 0 is
    // raised to 1e-4 s; a deltaTime <= 0 leaves current and velocity as they are.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);

    // Hermite ease t^2 (3 - 2t) between from and to, t clamped.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return to * t + from * (1.0f - t);
    }

    // Shortest signed difference target - current, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    // t wrapped into [0, length) (length > 0); 0 for a length of 0.
    static float Repeat(float t, float length) {
        if (length == 0.0f) return 0.0f;
        const float r = t - std::floor(t / length) * length;
        // Rounding can land exactly on length (e.g. a tiny negative t); the range is half-open.
        return (r >= length || r < 0.0f) ? 0.0f : r;
    }
    // t bounced between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }

    // Equal within a relative 1e-6, with a tiny absolute floor for values near zero.
    static bool Approximately(float a, float b) {
        const float scale = Max(std::fabs(a), std::fabs(b));
        return std::fabs(b - a) < Max(1e-6f * scale, Epsilon * 8.0f);
    }

    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static constexpr float Abs(float f) { return f < 0 ? -f : f; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float f) { return std::exp(f); }
    static float Log(float f) { return std::log(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Halves round away from zero: 2.5 -> 3, -2.5 -> -3.
    static float Round(float f) { return std::round(f); }
    // Halves round to the even neighbour (2.5 -> 2, 3.5 -> 4) in the default rounding mode.
    static float RoundHalfToEven(float f) { return std::nearbyint(f); }
    // The *ToInt forms saturate at the int range and give 0 for NaN, so no input is undefined.
    static int RoundToInt(float f) { return ToIntSaturated(std::round(f)); }
    static int FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }
    static int CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }
    static int ToIntSaturated(float integral);

    // 2D gradient noise in [0, 1] (0.5 at integer lattice points), smooth and deterministic.
    static float PerlinNoise(float x, float y);
    // 1D gradient noise in [0, 1] (0.5 at integers).
    static float Perlin1D(float x);
};

}  // namespace engine
