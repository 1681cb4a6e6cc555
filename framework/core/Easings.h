#pragma once
// The easing curve family: maps a linear progress p in [0, 1] onto an eased progress, for fades, camera
// moves and UI motion. The exponential curves are 2^(10(p - 1)) and its mirror (p = 0 and p = 1 are
// returned as they are), the elastic ones sin(13π/2 · p) · 2^(10(p - 1)) and its mirror, the back ones
// p³ - p · sin(πp) and its mirror. An unknown function id behaves as Linear.

#include <cstdint>

namespace Vardex {

class Easings {
public:
    // Stored in settings by value.
    enum class Function : int32_t {
        Linear = 0,
        QuadraticEaseIn = 1,
        QuadraticEaseOut = 2,
        QuadraticEaseInOut = 3,
        CubicEaseIn = 4,
        CubicEaseOut = 5,
        CubicEaseInOut = 6,
        QuarticEaseIn = 7,
        QuarticEaseOut = 8,
        QuarticEaseInOut = 9,
        QuinticEaseIn = 10,
        QuinticEaseOut = 11,
        QuinticEaseInOut = 12,
        SineEaseIn = 13,
        SineEaseOut = 14,
        SineEaseInOut = 15,
        CircularEaseIn = 16,
        CircularEaseOut = 17,
        CircularEaseInOut = 18,
        ExponentialEaseIn = 19,
        ExponentialEaseOut = 20,
        ExponentialEaseInOut = 21,
        ElasticEaseIn = 22,
        ElasticEaseOut = 23,
        ElasticEaseInOut = 24,
        BackEaseIn = 25,
        BackEaseOut = 26,
        BackEaseInOut = 27,
        BounceEaseIn = 28,
        BounceEaseOut = 29,
        BounceEaseInOut = 30,
    };
    static constexpr int kFunctionCount = 31;

    // The eased value of p (p is not clamped).
    static float Interpolate(float p, Function function);

    // Moves currentTime by deltaTime / duration (backwards when reverse), clamped to [0, 1], and returns
    // the eased value of the new time. A duration of 0 or less jumps straight to the end (1, or 0 in
    // reverse) rather than dividing by it.
    static float Interpolate(float& currentTime, float duration, float deltaTime, bool reverse,
                             Function function);
};

}  // namespace Vardex
