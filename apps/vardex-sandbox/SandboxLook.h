#pragma once
// How the sandbox's pieces look and sound when hit: one shared material per colour (so the level draws in
// few batches) and the surface each solid piece is made of. Every solid piece gets a collider and a
// SurfaceIdentity naming its surface, so footsteps, bullet holes and blade hits sound like concrete,
// metal, wood or grass.

#include <map>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

namespace Sandbox {

enum class Surface { Concrete, Metal, Wood, Grass, Water, None };

const char* SurfaceName(Surface surface);

class SandboxLook {
public:
    // The one material of that colour (opaque, lit).
    engine::MaterialPtr Paint(const engine::Color& color);

    // A solid box centred at `centre` in the parent's space: cube mesh, box collider, surface.
    engine::GameObject* Block(std::string name, engine::Transform* parent, const engine::Vector3& centre,
                              const engine::Vector3& size, const engine::Color& color, Surface surface);
    // A box drawn without a collider (a part of a held item, a decoration).
    engine::GameObject* Shape(std::string name, engine::Transform* parent, const engine::Vector3& centre,
                              const engine::Vector3& size, const engine::Color& color);
    // A generated mesh placed at `position` with a mesh collider of the same shape.
    engine::GameObject* Solid(std::string name, engine::Transform* parent, const engine::Vector3& position,
                              engine::MeshPtr mesh, const engine::Color& color, Surface surface);

    static void MarkSurface(engine::GameObject& object, Surface surface);

private:
    std::map<std::tuple<float, float, float, float>, engine::MaterialPtr> m_Materials;
};

}  // namespace Sandbox
