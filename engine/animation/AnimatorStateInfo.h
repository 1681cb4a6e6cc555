#pragma once
// What a layer of an Animator is playing: the state's name, its normalized time (the integer part counts
// completed loops; a clip that does not loop holds its last pose once the time passes 1), the length of
// its clip in seconds, whether the clip loops, and the state's speed. `name` points into the controller:
// it stays valid while the animator keeps that controller.

#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string_view name;
    int layer = -1;
    int stateIndex = -1;  // -1: no state (no controller or no such layer)
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    bool IsValid() const { return stateIndex >= 0; }
    bool IsName(std::string_view stateName) const { return IsValid() && name == stateName; }
};

}  // namespace engine
