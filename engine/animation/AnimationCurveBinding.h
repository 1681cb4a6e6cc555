#pragma once
// One curve of an animation clip and what it drives: a channel of the transform found by `path` under the
// animator's object ("" is the animator's own object, "Arm/Hand" a grandchild), or, for
// AnimatedProperty::Float, the float property named `propertyName` on that object.

#include <string>

#include "engine/animation/AnimatedProperty.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

struct AnimationCurveBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    std::string propertyName;  // AnimatedProperty::Float only
    AnimationCurve curve;
};

}  // namespace engine
