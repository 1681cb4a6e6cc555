/*
 * Turns a time fraction into an eased fraction. Evaluate settles both ends itself and then picks a
 * curve by its enum value. Most families are written once in their ease-in form, and Out and InOut
 * derive the other two by mirroring it. Bounce is built from its ease-out form instead, and
 * InOutBack has a formula of its own.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr float kPi = Mathf::PI;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of one parabola, each shifted sideways and up. Since n is d squared, neighbouring arcs
// meet at 1: the second is centred on 1.5/2.75 and its edges lie 0.5/2.75 away, which gives 0.25 +
// 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Plays the ease-in curve at half size up to the middle, then the same curve turned about the
// point (0.5, 0.5). With InPow2, 0.25 gives 0.125 and 0.75 gives 0.875.
float InOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float InPow2(float t) {
    return t * t;
}
float InPow3(float t) {
    return t * t * t;
}
float InPow4(float t) {
    return t * t * t * t;
}
float InPow5(float t) {
    return t * t * t * t * t;
}
float InSineF(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
float InExpoF(float t) {
    // The power alone would give 2^-10, about 0.001, at 0, so zero is handled apart to start the
    // curve at 0.
    return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
float InCircF(float t) {
    return 1.0f - std::sqrt(1.0f - t * t);
}
float InBackF(float t) {
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
float InElasticF(float t) {
    if (t == 0.0f || t == 1.0f) return t;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}
float InBounceF(float t) {
    return 1.0f - OutBounce(1.0f - t);
}
// Runs the ease-in curve backwards and flips it: with InPow2, 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float Out(float t, float (*in)(float)) {
    return 1.0f - in(1.0f - t);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The negated test also catches NaN, which then gives 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSineF(t);
        case Ease::OutSine:
            return Out(t, InSineF);
        case Ease::InOutSine:
            return InOut(t, InSineF);
        case Ease::InQuad:
            return InPow2(t);
        case Ease::OutQuad:
            return Out(t, InPow2);
        case Ease::InOutQuad:
            return InOut(t, InPow2);
        case Ease::InCubic:
            return InPow3(t);
        case Ease::OutCubic:
            return Out(t, InPow3);
        case Ease::InOutCubic:
            return InOut(t, InPow3);
        case Ease::InQuart:
            return InPow4(t);
        case Ease::OutQuart:
            return Out(t, InPow4);
        case Ease::InOutQuart:
            return InOut(t, InPow4);
        case Ease::InQuint:
            return InPow5(t);
        case Ease::OutQuint:
            return Out(t, InPow5);
        case Ease::InOutQuint:
            return InOut(t, InPow5);
        case Ease::InExpo:
            return InExpoF(t);
        case Ease::OutExpo:
            return Out(t, InExpoF);
        case Ease::InOutExpo:
            return InOut(t, InExpoF);
        case Ease::InCirc:
            return InCircF(t);
        case Ease::OutCirc:
            return Out(t, InCircF);
        case Ease::InOutCirc:
            return InOut(t, InCircF);
        case Ease::InElastic:
            return InElasticF(t);
        case Ease::OutElastic:
            return Out(t, InElasticF);
        case Ease::InOutElastic:
            return InOut(t, InElasticF);
        case Ease::InBack:
            return InBackF(t);
        case Ease::OutBack:
            return Out(t, InBackF);
        case Ease::InOutBack: {
            // The in-out back curve overshoots further than two halves of InBack.
            const float s = kBackInOut;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((s + 1.0f) * u - s));
            }
            // Here u runs from -1 to 0. At -1 the formula gives 0.5, where the first half ended,
            // and at 0 it gives 1.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            return InBounceF(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, InBounceF);
    }
    // Reached only by a value that is none of the named curves; it is treated as linear.
    return t;
}

}  // namespace engine
