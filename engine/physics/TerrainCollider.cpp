/*
 * Turns a height grid into a Bullet heightfield for collision and into a triangle mesh for other
 * users. BuildShape samples the grid into an array the shape owns, and notes which grid and
 * version it read. GridChanged compares those notes with the current grid to tell when the shape
 * is stale. Both outputs use the same row order and cell size.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace engine {

namespace {

// Bullet reads the heights where they lie, so the shape keeps its own copy (the base is built first).
struct HeightStore {
    std::vector<float> heights;
};

class HeightfieldShape final : private HeightStore, public btHeightfieldTerrainShape {
public:
    HeightfieldShape(std::vector<float> samples, int resolution, float maxHeight)
        : HeightStore{std::move(samples)},
          btHeightfieldTerrainShape(resolution, resolution, heights.data(), 1.0f, 0.0f, maxHeight, 1,
                                    PHY_FLOAT, false) {}
};

// At least two samples a side, so there is a cell and n - 1 is never a zero divisor.
int Resolution(const HeightGrid& grid) {
    return std::max(grid.HeightmapResolution(), 2);
}

}  // namespace

TerrainCollider::TerrainCollider(HeightGridPtr grid)
    : Collider(ColliderKind::Terrain), grid_(std::move(grid)) {}

// The build notes are not copied, so a copy that has a grid reports GridChanged until its own
// shape is built.
TerrainCollider::TerrainCollider(const TerrainCollider& other) : Collider(other), grid_(other.grid_) {}

void TerrainCollider::SetGrid(HeightGridPtr grid) {
    grid_ = std::move(grid);
    ShapeChanged();
}

bool TerrainCollider::GridChanged() const {
    return grid_.get() != builtGrid_ || (grid_ && grid_->Version() != builtVersion_);
}

Bounds TerrainCollider::LocalBounds() const {
    if (!grid_) return Bounds(Vector3::zero, Vector3::zero);
    const Vector3 size = grid_->HeightGridSize();
    return Bounds(LocalCenter(), Vector3(size.x, std::max(size.y, 1e-3f), size.z));
}

Vector3 TerrainCollider::LocalCenter() const {
    // Bullet centres a heightfield on the middle of its box.
    return grid_ ? grid_->HeightGridSize() * 0.5f : Vector3::zero;
}

std::unique_ptr<btCollisionShape> TerrainCollider::BuildShape(const Vector3&) const {
    // Noted before the early returns, so a grid that gives no shape is not reported as changed
    // again until it really changes.
    builtGrid_ = grid_.get();
    builtVersion_ = grid_ ? grid_->Version() : 0;
    if (!grid_) return nullptr;
    const Vector3 size = grid_->HeightGridSize();
    // The negated tests also refuse NaN; a zero height passes, as flat ground.
    if (!(size.x > 0.0f) || !(size.z > 0.0f) || !(size.y >= 0.0f)) return nullptr;
    const int n = Resolution(*grid_);
    std::vector<float> samples(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            samples[static_cast<size_t>(z) * static_cast<size_t>(n) + static_cast<size_t>(x)] =
                std::clamp(grid_->GetHeightNormalized(x, z), 0.0f, 1.0f) * size.y;
    auto shape = std::make_unique<HeightfieldShape>(std::move(samples), n, std::max(size.y, 1e-3f));
    const float cells = static_cast<float>(n - 1);
    // The shape is built with unit spacing: 5 samples over a size.x of 100 make 4 cells, each
    // scaled to 25. The samples already include size.y, so y stays 1.
    shape->setLocalScaling(btVector3(size.x / cells, 1.0f, size.z / cells));
    return shape;
}

MeshPtr TerrainCollider::ToMesh() const {
    auto mesh = std::make_shared<Mesh>();
    if (!grid_) return mesh;
    const Vector3 size = grid_->HeightGridSize();
    const int n = Resolution(*grid_);
    const float cells = static_cast<float>(n - 1);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            mesh->vertices.emplace_back(size.x * static_cast<float>(x) / cells,
                                        grid_->GetHeightNormalized(x, z) * size.y,
                                        size.z * static_cast<float>(z) / cells);
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(n - 1) * static_cast<size_t>(n - 1) * 6);
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            // With n = 5, x = 1 and z = 2, i is 11, right 12 and up 16, giving triangles (11, 16,
            // 12) and (12, 16, 17).
            const auto i = static_cast<uint32_t>(z * n + x), right = i + 1, up = i + static_cast<uint32_t>(n);
            // Fronts up (clockwise seen from above, the left-handed rule of Mesh.h).
            indices.insert(indices.end(), {i, up, right, right, up, up + 1});
        }
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

}  // namespace engine
