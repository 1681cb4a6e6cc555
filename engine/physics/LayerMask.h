#pragma once
// The 32 object layers and masks of layers. A game object is in one layer (GameObject::Layer); physics
// queries take a 32-bit mask of the layers they look at, and the layer collision matrix (Physics.h) says
// which layers touch. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are
// built in; the other layers can be named by the game.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    static constexpr int kLayerCount = 32;
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;

    // The layer index of that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask with the bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names one of the free layers (3 and 6..31). Built-in layers keep their names. Returns whether the
    // name was set.
    static bool SetLayerName(int layer, std::string name);

    // The mask of a single layer (0 for an index outside 0..31).
    static constexpr int Bit(int layer) {
        return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    }
    constexpr bool Contains(int layer) const { return (value & Bit(layer)) != 0; }
};

}  // namespace engine
