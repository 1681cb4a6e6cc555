#pragma once
// Triangle mesh data: positions with one normal, one uv and optionally one colour per vertex, and one
// triangle list (three indices per triangle, front face where (b-a)x(c-a) points). The renderer uploads a
// mesh again whenever Version() changes. Meshes are shared through std::shared_ptr.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;       // empty: white
    std::vector<uint32_t> triangles;  // indices into vertices, three per triangle

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }

    // Area-weighted vertex normals from the triangles (vertices shared by faces are smoothed).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }
    void Clear();
    // True when every index is in range, the index count is a multiple of three and per-vertex arrays
    // match the vertex count.
    bool IsValid(std::string* why = nullptr) const;

    // Call after editing the arrays so renderers and colliders pick up the change.
    void MarkChanged() { ++version_; }
    uint64_t Version() const { return version_; }

private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
