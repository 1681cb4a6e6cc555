/*
 * Manages a renderer's material list and the private copy that GetMaterial may put in its first
 * slot. The flag ownsFirstMaterial_ records whether that slot holds such a copy; replacing
 * materials clears it.
 */
#include "engine/render/Renderer.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      tint(other.tint),
      flash(other.flash),
      materials_(other.materials_) {
    // A copied renderer shares the original's instance material until it asks for its own.
}

// Returns a reference, so an empty list needs a lasting null to refer to.
const MaterialPtr& Renderer::SharedMaterial() const {
    static const MaterialPtr none;
    return materials_.empty() ? none : materials_.front();
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
    ownsFirstMaterial_ = false;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    ownsFirstMaterial_ = false;
}

const MaterialPtr& Renderer::GetMaterial() {
    if (!ownsFirstMaterial_) {
        const MaterialPtr& source = SharedMaterial() ? SharedMaterial() : Material::DefaultLit();
        // The copy is made before the slot is replaced, because source may refer to that very
        // slot.
        auto copy = std::make_shared<Material>(*source);
        copy->name = source->name + " (Instance)";
        SetSharedMaterial(std::move(copy));
        // Set after SetSharedMaterial, which clears the flag; the other way round, each call would
        // make a new copy.
        ownsFirstMaterial_ = true;
    }
    return materials_.front();
}

const MeshPtr& Renderer::DrawnMesh() const {
    static const MeshPtr none;
    return none;
}

const Material* Renderer::MaterialForSubMesh(int subMesh) const {
    if (materials_.empty()) return subMesh == 0 ? Material::DefaultLit().get() : nullptr;
    if (subMesh < 0 || subMesh >= static_cast<int>(materials_.size())) return nullptr;
    // A null entry inside the list falls back to the default, unlike an index past its end.
    return materials_[subMesh] ? materials_[subMesh].get() : Material::DefaultLit().get();
}

}  // namespace engine
