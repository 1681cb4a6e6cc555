#pragma once
// A clip: a length, a loop flag, events at times, and curves that drive transforms and float properties of
// the animator's object and its children. Clips are shared by the controllers that play them (as
// std::shared_ptr<const AnimationClip>); a clip must not change once an animator plays it.
//
// Built in code or read from content/animation/ (AnimationContent). The length is the one set with
// SetLength, or else the time of the last key or event.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurveBinding.h"
#include "engine/animation/AnimationEvent.h"

namespace engine {

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {});

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    float Length() const { return length_; }
    // A negative or non-finite length goes back to the automatic one (the last key or event).
    void SetLength(float seconds);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Kept in time order; events at the same time fire in the order they were added. An event with a
    // non-finite time is refused (logged): it could never be passed.
    void AddEvent(AnimationEvent event);
    void AddEvent(float time, std::string functionName, MessageArg argument = {});
    const std::vector<AnimationEvent>& Events() const { return events_; }

    // A curve for a transform channel or the active flag; replaces a curve with the same path and property.
    void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    // A curve for the float property `name` on the object at `path`.
    void SetFloatCurve(std::string path, std::string name, AnimationCurve curve);
    const std::vector<AnimationCurveBinding>& Curves() const { return curves_; }

private:
    void UpdateLength();
    void AddBinding(AnimationCurveBinding binding);

    std::string name_;
    std::vector<AnimationEvent> events_;
    std::vector<AnimationCurveBinding> curves_;
    float explicitLength_ = -1.0f;  // < 0: automatic
    float length_ = 0.0f;
    bool loop_ = false;
};

}  // namespace engine
