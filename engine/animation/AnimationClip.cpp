/*
 * Collects the events and curves of a clip and derives its length from them. Events are inserted
 * in time order, and a curve is added or replaces the one with the same target. Both edits end in
 * UpdateLength, which stores the result so that Length() is a plain read. A length set by hand
 * outranks the derived one until it is withdrawn.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

AnimationClip::AnimationClip(std::string name) : name_(std::move(name)) {}

void AnimationClip::SetLength(float seconds) {
    // -1 stands for automatic: SetLength(-2) or a NaN stores -1, and the call below derives the
    // length again.
    explicitLength_ = std::isfinite(seconds) && seconds >= 0.0f ? seconds : -1.0f;
    UpdateLength();
}

void AnimationClip::AddEvent(AnimationEvent event) {
    if (!std::isfinite(event.time)) {
        Debug::LogError("Animation clip '" + name_ + "': the event '" + event.functionName +
                        "' has no finite time and was not added");
        return;
    }
    // After every event at the same time, so equal times keep the order of adding.
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
    UpdateLength();
}

void AnimationClip::AddEvent(float time, std::string functionName, MessageArg argument) {
    AddEvent(AnimationEvent{time, std::move(functionName), std::move(argument)});
}

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    AddBinding({std::move(path), property, {}, std::move(curve)});
}

void AnimationClip::SetFloatCurve(std::string path, std::string name, AnimationCurve curve) {
    AddBinding({std::move(path), AnimatedProperty::Float, std::move(name), std::move(curve)});
}

void AnimationClip::AddBinding(AnimationCurveBinding binding) {
    for (AnimationCurveBinding& b : curves_) {
        if (b.path == binding.path && b.property == binding.property &&
            b.propertyName == binding.propertyName) {
            // The new curve takes the old one's place, so the order of Curves() does not change.
            b.curve = std::move(binding.curve);
            UpdateLength();
            return;
        }
    }
    curves_.push_back(std::move(binding));
    UpdateLength();
}

void AnimationClip::UpdateLength() {
    if (explicitLength_ >= 0.0f) {
        length_ = explicitLength_;
        return;
    }
    float end = 0.0f;
    // Reads just the last key, so it relies on keys in rising time order. Curves ending at 1 and
    // 1.5 with a last event at 2 give 2.
    for (const AnimationCurveBinding& b : curves_)
        if (!b.curve.Keys().empty()) end = std::max(end, b.curve.Keys().back().time);
    if (!events_.empty()) end = std::max(end, events_.back().time);
    length_ = end;
}

}  // namespace engine
