#pragma once
// A state of a controller layer: the clip it plays, its speed (times the float parameter named by
// speedParameter, when set) and the transitions that leave it. A state without a clip plays nothing and
// lasts one second, so exit times still work on it.
//
// Speeds are held to +-kMaxAnimatorSpeed: content with a larger state speed is refused, and at run time
// the animator's speed and a state's speed times its parameter are clamped to it.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorStateTransition.h"

namespace engine {

inline constexpr float kMaxAnimatorSpeed = 1000.0f;

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    std::string speedParameter;  // empty: none
    std::vector<AnimatorStateTransition> transitions;
    int speedParameterIndex = -1;  // filled by AnimatorController::Finalize
    int clipSlot = -1;             // filled by AnimatorController::Finalize: index into Clips()
};

}  // namespace engine
