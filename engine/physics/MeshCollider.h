#pragma once
// A collider from a triangle mesh (engine/geometry/Mesh.h, read as plain data: this module does not link the
// renderer). Non-convex, the triangles themselves collide: the form for static level geometry, and ray hits
// report the triangle. Convex, the mesh's convex hull is used: the form that can be part of a moving body.
// A non-convex mesh under a Rigidbody does not join the body's solid shape; it follows its transform like
// moving level geometry. Edit the mesh and call Mesh::MarkChanged; the collider rebuilds at the next step.

#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/geometry/Mesh.h"

namespace engine {

class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderKind::Mesh) {}
    explicit MeshCollider(MeshPtr mesh, bool convex = false);
    MeshCollider(const MeshCollider& other);
    ~MeshCollider() override;

    const MeshPtr& SharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshPtr mesh);
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

    // The three vertex indices of a triangle of the shared mesh (RaycastHit::triangleIndex); false when the
    // index is out of range.
    bool GetTriangleIndices(int triangleIndex, uint32_t (&indices)[3]) const;
    // Whether the mesh changed since the shape was built.
    bool MeshChanged() const;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Bounds LocalBounds() const override;
    bool CanJoinBody() const override { return convex_ && Collider::CanJoinBody(); }

private:
    MeshPtr mesh_;
    bool convex_ = false;
    mutable uint64_t builtVersion_ = 0;
    mutable const Mesh* builtMesh_ = nullptr;
};

}  // namespace engine
