#pragma once
// A move from one state of a layer to another: taken when every condition holds and, if it has an exit
// time, once the source state's normalized time has reached it. With a duration the two states cross-fade
// for that many seconds; the destination starts at `offset` (normalized).
//
// Exit time: below 1 on a looping state, it is reached once in every loop (0.8 is 80 % into each loop);
// otherwise it is reached once the normalized time has passed it, and stays reached.
// Transitions from "any state" may lead to the state the layer is in only with canTransitionToSelf;
// entry transitions (which pick the starting state) use only the destination and the conditions.

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimatorCondition.h"

namespace engine {

struct AnimatorStateTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // normalized time of the source state
    float duration = 0.0f;          // seconds of cross-fade
    float offset = 0.0f;            // normalized start time of the destination
    bool canTransitionToSelf = false;
    int destinationIndex = -1;  // filled by AnimatorController::Finalize
};

}  // namespace engine
