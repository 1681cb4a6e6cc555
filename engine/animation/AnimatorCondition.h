#pragma once
// One test of a transition: a bool or trigger is set (If) or clear (IfNot), a float or integer is greater
// or less than a threshold, an integer equals it or not. A transition is taken when all of its conditions
// hold.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

// "if", "ifNot", "greater", "less", "equals", "notEqual"
std::string_view AnimatorConditionModeName(AnimatorConditionMode mode);

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    int parameterIndex = -1;  // filled by AnimatorController::Finalize
};

}  // namespace engine
