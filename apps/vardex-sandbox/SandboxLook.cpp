/*
 * Builds the yard's visible and solid pieces and gives the solid ones a surface record. Block adds
 * a box collider to what Shape makes, Solid does the same job for a ready mesh, and both finish in
 * MarkSurface. Shape and Solid take their material from Paint, whose cache lives in the
 * SandboxLook object, while the surface records are static and shared by every SandboxLook.
 */
#include "apps/vardex-sandbox/SandboxLook.h"

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "framework/core/SurfaceIdentity.h"
#include "framework/core/SurfaceInfo.h"

namespace Sandbox {

const char* SurfaceName(Surface surface) {
    switch (surface) {
        case Surface::Concrete:
            return "Concrete";
        case Surface::Metal:
            return "Metal";
        case Surface::Wood:
            return "Wood";
        case Surface::Grass:
            return "Grass";
        case Surface::Water:
            return "Water";
        case Surface::None:
            break;
    }
    return "";
}

engine::MaterialPtr SandboxLook::Paint(const engine::Color& color) {
    // operator[] inserts an empty pointer for a colour not seen before, and the reference lets the
    // next line fill that same map entry. Colours match only when all four floats are equal, and a
    // change to a returned material shows on every object painted with it.
    auto& slot = m_Materials[{color.r, color.g, color.b, color.a}];
    if (!slot) slot = std::make_shared<engine::Material>("Sandbox", color);
    return slot;
}

void SandboxLook::MarkSurface(engine::GameObject& object, Surface surface) {
    // None is the sixth enumerator, value 5, and would index past the five records below, so it
    // has to leave here.
    if (surface == Surface::None) return;
    // One name-only record per surface: the manager matches it by name against the loaded files.
    static const std::shared_ptr<const Vardex::SurfaceInfo> kSurfaces[] = {
        std::make_shared<Vardex::SurfaceInfo>("Concrete"), std::make_shared<Vardex::SurfaceInfo>("Metal"),
        std::make_shared<Vardex::SurfaceInfo>("Wood"), std::make_shared<Vardex::SurfaceInfo>("Grass"),
        std::make_shared<Vardex::SurfaceInfo>("Water")};
    // The enum value is the index, so the records must stay in enum order: Wood is 2 and picks the
    // third.
    object.AddComponent<Vardex::SurfaceIdentity>()->m_Surface = kSurfaces[static_cast<int>(surface)];
}

engine::GameObject* SandboxLook::Shape(std::string name, engine::Transform* parent,
                                       const engine::Vector3& centre, const engine::Vector3& size,
                                       const engine::Color& color) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), parent);
    go->GetTransform().SetLocalPosition(centre);
    go->GetTransform().SetLocalScale(size);
    go->AddComponent<engine::MeshFilter>()->SetMesh(engine::PrimitiveMeshes::Cube());
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Paint(color));
    return go;
}

engine::GameObject* SandboxLook::Block(std::string name, engine::Transform* parent,
                                       const engine::Vector3& centre, const engine::Vector3& size,
                                       const engine::Color& color, Surface surface) {
    engine::GameObject* go = Shape(std::move(name), parent, centre, size, color);
    go->AddComponent<engine::BoxCollider>();
    MarkSurface(*go, surface);
    return go;
}

engine::GameObject* SandboxLook::Solid(std::string name, engine::Transform* parent,
                                       const engine::Vector3& position, engine::MeshPtr mesh,
                                       const engine::Color& color, Surface surface) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), parent);
    // No scale is set here, unlike in Shape, so the mesh must already have its final dimensions.
    go->GetTransform().SetLocalPosition(position);
    go->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Paint(color));
    go->AddComponent<engine::MeshCollider>(mesh);
    MarkSurface(*go, surface);
    return go;
}

}  // namespace Sandbox
