#pragma once
// What the boot and level scenes show in the window: a lit yard with a few crates, a wall and a barrel
// (marked as navigation geometry, so a level can bake its walkable surface from it), a camera over it,
// and a canvas with one centred label. Headless runs build the same objects; nothing draws them.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class SceneBackdrop {
public:
    // Builds the fixed camera, the yard and the label; returns the label so the scene can update it.
    static engine::Text* Build(const std::string& title);
    // The sun, the ground (walkable) and the props (obstacles).
    static void BuildYard();
    // A coloured block (a cube mesh) at that place, size and yaw.
    static engine::GameObject* AddBlock(const char* name, const engine::Color& color,
                                        const engine::Vector3& position, const engine::Vector3& scale,
                                        float yaw = 0.0f);
};
