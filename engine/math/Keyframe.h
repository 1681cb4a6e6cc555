#pragma once
// One key of an AnimationCurve: a value at a time with the slopes (value per second) on each
// side. Keys given only as (time, value) are flat on both sides.

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

constexpr bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent &&
           a.outTangent == b.outTangent;
}
constexpr bool operator!=(const Keyframe& a, const Keyframe& b) {
    return !(a == b);
}

}  // namespace engine
