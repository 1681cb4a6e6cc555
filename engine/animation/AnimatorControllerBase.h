#pragma once
// What an Animator plays: a controller, or an override controller that plays a controller's states with
// some of its clips replaced. Both answer with the state machine (parameters, layers, states) and, for each
// clip slot of that state machine, the clip that is actually played.

#include <string>
#include <string_view>

namespace engine {

class AnimationClip;
class AnimatorController;

class AnimatorControllerBase {
public:
    virtual ~AnimatorControllerBase() = default;

    virtual const std::string& Name() const = 0;
    virtual const AnimatorController& StateMachine() const = 0;
    // The clip played for slot `slot` of StateMachine().Clips(); null for a slot out of range.
    virtual const AnimationClip* ClipAt(int slot) const = 0;

    // The clip the named state of a layer plays (a gun's reload clip, whose length is the reload time);
    // null when there is no such state or it has no clip. Valid while this controller lives.
    const AnimationClip* StateClip(int layer, std::string_view state) const;
};

}  // namespace engine
