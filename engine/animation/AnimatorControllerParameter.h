#pragma once
// A named parameter of an animator controller that game code sets and transitions test: a float, an
// integer, a bool, or a trigger (a bool that the transition it fires resets).

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class AnimatorControllerParameterType : uint8_t { Float, Int, Bool, Trigger };

// "float", "int", "bool", "trigger"
std::string_view AnimatorParameterTypeName(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // bools; triggers always start unset
};

}  // namespace engine
