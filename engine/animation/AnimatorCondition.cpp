/*
 * Maps each condition mode to its fixed text, which AnimatorController quotes in a fault message;
 * the views point at string literals, so they never dangle.
 */
#include "engine/animation/AnimatorCondition.h"

namespace engine {

std::string_view AnimatorConditionModeName(AnimatorConditionMode mode) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return "if";
        case AnimatorConditionMode::IfNot:
            return "ifNot";
        case AnimatorConditionMode::Greater:
            return "greater";
        case AnimatorConditionMode::Less:
            return "less";
        case AnimatorConditionMode::Equals:
            return "equals";
        case AnimatorConditionMode::NotEqual:
            return "notEqual";
    }
    // Reached only by a value outside the enum.
    return "if";
}

}  // namespace engine
