/*
 * Maps layer numbers to names and back through one table shared by the whole program. An empty
 * entry means an unnamed layer, and SetLayerName is the one function here that writes to the table
 * after it is built.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Debug.h"

namespace engine {
namespace {

bool IsBuiltIn(int layer) {
    return layer == LayerMask::Default || layer == LayerMask::TransparentFX ||
           layer == LayerMask::IgnoreRaycast || layer == LayerMask::Water || layer == LayerMask::UI;
}

// Built on the first call, so it is ready even for code that runs during static initialisation.
// Entries not set here start out empty.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[LayerMask::Default] = "Default";
        n[LayerMask::TransparentFX] = "TransparentFX";
        n[LayerMask::IgnoreRaycast] = "Ignore Raycast";
        n[LayerMask::Water] = "Water";
        n[LayerMask::UI] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match layer 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // An unknown name gives -1, for which Bit returns 0. {"Default", "Water"} gives 1 | 16 = 17.
    for (std::string_view name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Debug::LogError("Layer numbers must be between 0 and 31.");
        return false;
    }
    if (IsBuiltIn(layer)) {
        Debug::LogWarning("Built-in layers can't be renamed.");
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

}  // namespace engine
