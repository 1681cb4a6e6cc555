#pragma once
// The common part of everything that draws in the scene: the enabled flag and the materials. Sub-mesh i of
// a mesh is drawn with material i; a renderer without materials draws with the default lit material.
// Renderers share materials by default (SharedMaterials); GetMaterial() gives the renderer its own copy the
// first time it is called, so changing that copy changes only this renderer (and takes it out of the batch
// of the shared material). `castShadows` puts the renderer in the main light's shadow map (opaque materials
// only); `receiveShadows` darkens it where that map says it is hidden from the light.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/geometry/Mesh.h"

namespace engine {

class Renderer : public Behaviour {
public:
    Renderer() = default;
    Renderer(const Renderer& other);

    bool castShadows = true;
    bool receiveShadows = true;
    // Per-object looks that leave the materials (and so the batches) alone: `tint` multiplies the material's
    // colour, and `flash` turns the lit surface towards its colour by its alpha (a hit flash). A renderer
    // with either set is drawn on its own while it lasts.
    Color tint = Color::white;
    Color flash = Color::clear;

    // The first material (null when there is none).
    const MaterialPtr& SharedMaterial() const;
    // Replaces the first material (the list becomes one entry long if it was empty).
    void SetSharedMaterial(MaterialPtr material);
    const std::vector<MaterialPtr>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    int MaterialCount() const { return static_cast<int>(materials_.size()); }

    // This renderer's own copy of its first material, named "<name> (Instance)", made on the first call
    // (from the default lit material when there is none). Later calls return the same copy.
    const MaterialPtr& GetMaterial();

    // The material for sub-mesh i: material i, or the default when the list is empty; null for sub-meshes
    // past the end of a non-empty list (those are not drawn).
    const Material* MaterialForSubMesh(int subMesh) const;

    // The mesh drawn through the scene batcher (mesh and skinned renderers); null for renderers that build
    // their own geometry (trails, lines).
    virtual const MeshPtr& DrawnMesh() const;

protected:
    std::vector<MaterialPtr> materials_;

private:
    bool ownsFirstMaterial_ = false;
};

}  // namespace engine
