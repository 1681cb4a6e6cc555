#pragma once
// The triangles a navigation surface is baked from, in world space: a flat vertex list, three indices per
// triangle and one area per triangle. Walkable triangles become floor where they are flat enough;
// obstacle triangles only block. Filled by hand (tests, tools) or gathered from a scene.

#include <cstdint>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class NavArea : uint8_t { Obstacle = 0, Walkable = 1 };

class NavMeshGeometry {
public:
    // Adds a mesh's triangles, its positions transformed by `toWorld`. Refused (false, error logged,
    // nothing added) when the mesh is not valid (Mesh::IsValid) or a placed position is not finite.
    bool AddMesh(const Mesh& mesh, NavArea area, const Matrix4x4& toWorld = Matrix4x4::identity);
    // A box given in local space, placed by `toWorld` (12 triangles facing out).
    void AddBox(const Bounds& localBox, const Matrix4x4& toWorld, NavArea area);
    void Clear();

    bool Empty() const { return indices_.empty(); }
    int VertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    int TriangleCount() const { return static_cast<int>(areas_.size()); }
    // The box around every vertex (empty bounds when there is none).
    Bounds GetBounds() const;

    // Recast's input layout: x, y, z per vertex; three indices and one area per triangle.
    const std::vector<float>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    const std::vector<uint8_t>& Areas() const { return areas_; }

private:
    void PushVertex(const Vector3& v);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<uint8_t> areas_;
};

}  // namespace engine
