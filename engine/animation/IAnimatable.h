#pragma once
// A component that lets animation clips drive some of its float values (a canvas group's alpha, a light's
// intensity). The animator asks once, when it binds a clip, which index a property name has, and then
// only sets values by that index, so a frame costs no text work.

#include <string_view>

namespace engine {

class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    // The index of the named float property, or -1 when this component has no such property.
    virtual int AnimatedPropertyIndex(std::string_view name) const = 0;
    virtual float GetAnimatedProperty(int index) const = 0;
    virtual void SetAnimatedProperty(int index, float value) = 0;
};

}  // namespace engine
