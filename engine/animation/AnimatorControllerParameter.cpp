/*
 * Gives each parameter type its lower-case name.
 */
#include "engine/animation/AnimatorControllerParameter.h"

namespace engine {

std::string_view AnimatorParameterTypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "float";
        case AnimatorControllerParameterType::Int:
            return "int";
        case AnimatorControllerParameterType::Bool:
            return "bool";
        case AnimatorControllerParameterType::Trigger:
            return "trigger";
    }
    // The switch covers all four types, so only a value outside the enum gets here; it reads as a
    // float.
    return "float";
}

}  // namespace engine
