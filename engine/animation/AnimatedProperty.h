#pragma once
// What one curve of an animation clip drives: a component of a transform's local position, local Euler
// angles (degrees) or local scale, the active flag of the transform's object, or a named float property
// (a float parameter of the animator, or a property a component offers through IAnimatable).

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class AnimatedProperty : uint8_t {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerAnglesX,
    LocalEulerAnglesY,
    LocalEulerAnglesZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    Active,
    Float,
};

// The name used in content files: "localPosition.x", "localEulerAngles.y", "localScale.z", "active", "float".
std::string_view AnimatedPropertyName(AnimatedProperty property);
// The transform channels and "active" by their content name; "float" is not a channel name (float curves
// name their property instead), so it gives nullopt like any unknown text.
std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name);

// 0, 1, 2 for the x, y, z channels of position, rotation and scale; 0 for the others.
int AnimatedPropertyComponent(AnimatedProperty property);

}  // namespace engine
