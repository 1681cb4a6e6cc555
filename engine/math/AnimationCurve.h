#pragma once
// A keyed curve of one float over time: tuning curves (sensitivity, damage over distance,
// fire rate over time, fades). Between two keys the curve is a cubic Hermite segment that
// leaves the left key with its outTangent and enters the right key with its inTangent
// (slopes in value per unit time, scaled by the segment length). Before the first key and
// after the last the curve holds the end value. One key gives a constant, no keys give 0.
// A non-finite tangent makes its segment a step that holds the left key's value.

#include <initializer_list>
#include <vector>

#include "engine/math/Keyframe.h"

namespace engine {

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time and a later key at an existing time is dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    float Evaluate(float time) const;

    // Inserts in time order; returns the key's index, or -1 when a key already has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

    const std::vector<Keyframe>& Keys() const { return keys_; }
    // Number of keys.
    int Length() const { return static_cast<int>(keys_.size()); }

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // A straight line: both keys carry the line's slope. Equal times give a single key.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends (zero tangents), an S-shaped ease. Equal times give a single key.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
