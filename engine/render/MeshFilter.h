#pragma once
// Holds the mesh of a game object; a MeshRenderer on the same object draws it.

#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    const MeshPtr& GetMesh() const { return mesh_; }
    // Replaces the mesh (the old one is released when nothing else shares it).
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

private:
    MeshPtr mesh_;
};

}  // namespace engine
