/*
 * Maps linear progress p, where 0 is the start and 1 the end, to eased progress along a chosen
 * curve. The first Interpolate is stateless and does not clamp p; the second moves a caller's
 * progress on by one frame, keeps it in [0, 1] and passes it to the first. Ease-out curves mirror
 * the matching ease-in, and in-out curves run each at half size over half the range. Back and
 * elastic results can leave [0, 1], so callers must not assume a bounded result.
 */
#include "framework/core/Easings.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Vardex {
namespace {

constexpr float kPi = engine::Mathf::PI;
constexpr float kHalfPi = kPi * 0.5f;
// Six and a half half-turns: at p = 1 the elastic sine is sin(6.5 pi) = 1, so ElasticEaseIn ends
// on 1.
constexpr float kElastic = 13.0f * kHalfPi;

float Pow2(float x) {
    return std::exp2(x);
}

// Four parabolas that meet at height 1, at p = 4/11, 8/11 and 9/10. The first climbs from 0; the
// second dips to 0.7 at p = 6/11. Changing one coefficient opens a jump at a joint.
float BounceEaseOut(float p) {
    if (p < 4.0f / 11.0f) return (121.0f * p * p) / 16.0f;
    if (p < 8.0f / 11.0f) return (363.0f / 40.0f * p * p) - (99.0f / 10.0f * p) + 17.0f / 5.0f;
    if (p < 9.0f / 10.0f) return (4356.0f / 361.0f * p * p) - (35442.0f / 1805.0f * p) + 16061.0f / 1805.0f;
    return (54.0f / 5.0f * p * p) - (513.0f / 25.0f * p) + 268.0f / 25.0f;
}

float BounceEaseIn(float p) {
    return 1.0f - BounceEaseOut(1.0f - p);
}

// Pulls back below 0 before rising: f = 0.5 gives 0.125 - 0.5 = -0.375.
float Back(float f) {
    return f * f * f - f * std::sin(f * kPi);
}

}  // namespace

float Easings::Interpolate(float p, Function function) {
    using F = Function;
    switch (function) {
        case F::Linear:
            return p;
        case F::QuadraticEaseIn:
            return p * p;
        case F::QuadraticEaseOut:
            return -(p * (p - 2.0f));
        case F::QuadraticEaseInOut:
            return p < 0.5f ? 2.0f * p * p : (-2.0f * p * p) + (4.0f * p) - 1.0f;
        case F::CubicEaseIn:
            return p * p * p;
        case F::CubicEaseOut: {
            const float f = p - 1.0f;
            return f * f * f + 1.0f;
        }
        case F::CubicEaseInOut: {
            if (p < 0.5f) return 4.0f * p * p * p;
            const float f = 2.0f * p - 2.0f;
            return 0.5f * f * f * f + 1.0f;
        }
        case F::QuarticEaseIn:
            return p * p * p * p;
        case F::QuarticEaseOut: {
            const float f = p - 1.0f;
            // 1 - p is -f, so this is 1 - f^4; the even power needs the sign turned.
            return f * f * f * (1.0f - p) + 1.0f;
        }
        case F::QuarticEaseInOut: {
            if (p < 0.5f) return 8.0f * p * p * p * p;
            const float f = p - 1.0f;
            return -8.0f * f * f * f * f + 1.0f;
        }
        case F::QuinticEaseIn:
            return p * p * p * p * p;
        case F::QuinticEaseOut: {
            const float f = p - 1.0f;
            return f * f * f * f * f + 1.0f;
        }
        case F::QuinticEaseInOut: {
            if (p < 0.5f) return 16.0f * p * p * p * p * p;
            const float f = 2.0f * p - 2.0f;
            return 0.5f * f * f * f * f * f + 1.0f;
        }
        case F::SineEaseIn:
            return std::sin((p - 1.0f) * kHalfPi) + 1.0f;
        case F::SineEaseOut:
            return std::sin(p * kHalfPi);
        case F::SineEaseInOut:
            return 0.5f * (1.0f - std::cos(p * kPi));
        case F::CircularEaseIn:
            // Needs p within [-1, 1]; beyond that the root is of a negative number and gives NaN.
            return 1.0f - std::sqrt(1.0f - p * p);
        case F::CircularEaseOut:
            return std::sqrt((2.0f - p) * p);
        case F::CircularEaseInOut:
            if (p < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * p * p));
            return 0.5f * (std::sqrt(-(2.0f * p - 3.0f) * (2.0f * p - 1.0f)) + 1.0f);
        case F::ExponentialEaseIn:
            // The power alone would give 2^-10, about 0.001, at p = 0, so the start is returned
            // exactly.
            return p == 0.0f ? p : Pow2(10.0f * (p - 1.0f));
        case F::ExponentialEaseOut:
            return p == 1.0f ? p : 1.0f - Pow2(-10.0f * p);
        case F::ExponentialEaseInOut:
            if (p == 0.0f || p == 1.0f) return p;
            if (p < 0.5f) return 0.5f * Pow2(20.0f * p - 10.0f);
            return -0.5f * Pow2(-20.0f * p + 10.0f) + 1.0f;
        case F::ElasticEaseIn:
            return std::sin(kElastic * p) * Pow2(10.0f * (p - 1.0f));
        case F::ElasticEaseOut:
            return std::sin(-kElastic * (p + 1.0f)) * Pow2(-10.0f * p) + 1.0f;
        case F::ElasticEaseInOut:
            if (p < 0.5f) return 0.5f * std::sin(kElastic * (2.0f * p)) * Pow2(10.0f * (2.0f * p - 1.0f));
            return 0.5f *
                   (std::sin(-kElastic * (2.0f * p - 1.0f + 1.0f)) * Pow2(-10.0f * (2.0f * p - 1.0f)) + 2.0f);
        case F::BackEaseIn:
            return Back(p);
        case F::BackEaseOut:
            return 1.0f - Back(1.0f - p);
        case F::BackEaseInOut:
            if (p < 0.5f) return 0.5f * Back(2.0f * p);
            return 0.5f * (1.0f - Back(1.0f - (2.0f * p - 1.0f))) + 0.5f;
        case F::BounceEaseIn:
            return BounceEaseIn(p);
        case F::BounceEaseOut:
            return BounceEaseOut(p);
        case F::BounceEaseInOut:
            if (p < 0.5f) return 0.5f * BounceEaseIn(p * 2.0f);
            return 0.5f * BounceEaseOut(p * 2.0f - 1.0f) + 0.5f;
    }
    return p;  // an id outside the enumeration
}

// currentTime holds linear progress between calls, not the eased result. With duration 2 and
// deltaTime 0.5, 0.5 becomes 0.75, or 0.25 in reverse.
float Easings::Interpolate(float& currentTime, float duration, float deltaTime, bool reverse,
                           Function function) {
    // Also true for a NaN duration; jumping to the end avoids dividing by zero.
    if (!(duration > 0.0f))
        currentTime = reverse ? 0.0f : 1.0f;
    else
        currentTime = engine::Mathf::Clamp01(currentTime + (reverse ? -deltaTime : deltaTime) / duration);
    return Interpolate(currentTime, function);
}

}  // namespace Vardex
