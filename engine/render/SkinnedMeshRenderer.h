#pragma once
// A renderer that holds its own mesh (character arms, held item models). The mesh is drawn as it is, in the
// pose of the object's transform: there is no bone deformation.

#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other) = default;

    void Awake() override;
    const MeshPtr& DrawnMesh() const override { return sharedMesh_; }

    const MeshPtr& SharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(MeshPtr mesh) { sharedMesh_ = std::move(mesh); }

private:
    MeshPtr sharedMesh_;
};

}  // namespace engine
