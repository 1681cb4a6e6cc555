#pragma once
// A layer of a controller: its own states, the state it starts in (or entry transitions that choose one),
// transitions that may leave any of its states, and a weight. Layers are applied in order, each one
// blended over the pose of those below it by its weight; the first layer always counts fully.

#include <string>
#include <vector>

#include "engine/animation/AnimatorState.h"

namespace engine {

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    std::vector<AnimatorStateTransition> entryTransitions;
    int defaultStateIndex = -1;  // filled by AnimatorController::Finalize
};

}  // namespace engine
