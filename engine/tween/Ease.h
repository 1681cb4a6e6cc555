#pragma once
// The standard easing curves: each maps the fraction of a tween's time (0..1) to the fraction of the way
// from its start value to its end value (0 at 0, 1 at 1; Back and Elastic overshoot in between). OutQuad
// is the tweens' default.

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction; t is clamped to [0, 1] first, and the ends are exact.
float Evaluate(Ease ease, float t);

}  // namespace engine
