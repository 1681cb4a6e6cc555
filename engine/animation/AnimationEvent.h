#pragma once
// A mark in an animation clip: when the play head passes `time`, the animator sends `functionName`
// (with `argument`, if any) to the components of its object, as a call by name (see engine/core/Messages.h).
// Guns use it for the moment of the shot and the reload sounds, zombies for footsteps and attack impacts.

#include <string>

#include "engine/core/Messages.h"

namespace engine {

struct AnimationEvent {
    float time = 0.0f;         // seconds from the start of the clip
    std::string functionName;  // the method name sent to the animator's object
    MessageArg argument;       // none, or one int, float, bool or string
};

}  // namespace engine
