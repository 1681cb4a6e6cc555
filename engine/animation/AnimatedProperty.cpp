/*
 * Maps animated properties to their content names and back, using the enum value as an index into
 * kNames, so the table and the enum must keep the same order.
 */
#include "engine/animation/AnimatedProperty.h"

#include <array>

namespace engine {
namespace {
constexpr std::array<std::string_view, 11> kNames = {
    "localPosition.x",
    "localPosition.y",
    "localPosition.z",
    "localEulerAngles.x",
    "localEulerAngles.y",
    "localEulerAngles.z",
    "localScale.x",
    "localScale.y",
    "localScale.z",
    "active",
    "float",
};
}  // namespace

std::string_view AnimatedPropertyName(AnimatedProperty property) {
    return kNames[static_cast<size_t>(property)];
}

std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        const auto property = static_cast<AnimatedProperty>(i);
        if (property != AnimatedProperty::Float && kNames[i] == name) return property;
    }
    return std::nullopt;
}

int AnimatedPropertyComponent(AnimatedProperty property) {
    const int index = static_cast<int>(property);
    // Relies on the nine transform channels coming first, in x, y, z triples: LocalEulerAnglesY is
    // 4, and 4 % 3 gives 1.
    return index <= static_cast<int>(AnimatedProperty::LocalScaleZ) ? index % 3 : 0;
}

}  // namespace engine
