#pragma once
// The collider of a terrain: its height grid (engine/geometry's HeightGrid, such as the renderer's
// TerrainData) as a heightfield placed at the object's position, the grid running along +x and +z like the
// drawn terrain (rotation and scale are not applied). Static level geometry only: it never joins a body.
// Ray and shape casts hit it from above and report this collider, the hit point and the surface normal, so
// a surface can read the terrain's layer weights at `hit.point`. Heights are read again when the grid's
// Version() changes (at the next step or query).
//
//   auto* collider = terrainObject->AddComponent<TerrainCollider>(terrain->Data());

#include <cstdint>

#include "engine/geometry/HeightGrid.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class TerrainCollider final : public Collider {
public:
    TerrainCollider() : Collider(ColliderKind::Terrain) {}
    explicit TerrainCollider(HeightGridPtr grid);
    TerrainCollider(const TerrainCollider& other);

    const HeightGridPtr& Grid() const { return grid_; }
    void SetGrid(HeightGridPtr grid);
    // Whether the grid changed since the shape was built.
    bool GridChanged() const;
    // The grid's triangles in the object's frame (for navigation baking); empty without a grid.
    MeshPtr ToMesh() const;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Bounds LocalBounds() const override;
    Vector3 LocalCenter() const override;
    bool CanJoinBody() const override { return false; }
    bool KeepsUpright() const override { return true; }

private:
    HeightGridPtr grid_;
    mutable uint64_t builtVersion_ = 0;
    mutable const HeightGrid* builtGrid_ = nullptr;
};

}  // namespace engine
