#pragma once
// Triangle mesh data: positions with one normal, one uv and optionally one colour per vertex, and one
// triangle list (three indices per triangle, front face where (b-a)x(c-a) points). The renderer uploads a
// mesh again whenever Version() changes. Meshes are shared through std::shared_ptr.
//
// The arrays are public so generators can fill them in any order; the Set* calls do the same and also keep
// the bounds and the version up to date. SetTriangles is where a mesh is checked: every index must name a
// vertex and every per-vertex array must be empty or as long as the positions, otherwise the triangles are
// refused with an error on the console, so a half-built mesh (positions set, normals not yet) is fine.
//
// Sub-meshes are ranges of `triangles`; each one is drawn with its own material (sub-mesh i with material
// i of the renderer). A mesh without sub-mesh ranges has one sub-mesh covering the whole list.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A range of the mesh's triangle list: indexStart and indexCount are counts of indices (three per triangle).
struct SubMeshDescriptor {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

class Mesh;

// One part of a merge: a mesh placed by a local-to-world matrix.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 transform = Matrix4x4::identity;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;        // empty: white
    std::vector<uint32_t> triangles;  // indices into vertices, three per triangle

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }

    // Setters that keep bounds and version current. Positions may be set before the other arrays grow to
    // match: lengths are only checked when the triangles are set.
    void SetVertices(std::vector<Vector3> positions);
    void SetNormals(std::vector<Vector3> values);
    void SetUVs(std::vector<Vector2> values);
    void SetColors(std::vector<Color> values);
    // Replaces the whole triangle list with one sub-mesh. Refused (false, error logged, mesh unchanged) when
    // the count is not a multiple of three, an index is out of range or a per-vertex array has the wrong
    // length.
    bool SetTriangles(std::vector<uint32_t> indices);
    // Replaces the triangles of one sub-mesh (0 <= subMesh < SubMeshCount()), same checks.
    bool SetTriangles(const std::vector<uint32_t>& indices, int subMesh);

    int SubMeshCount() const;
    // Grows (with empty sub-meshes) or shrinks the list; the triangles of removed sub-meshes are dropped.
    void SetSubMeshCount(int count);
    // The index range of a sub-mesh, clamped to the triangle list; empty for an unknown sub-mesh.
    SubMeshDescriptor GetSubMesh(int subMesh) const;
    // A copy of one sub-mesh's indices (empty for an unknown sub-mesh).
    std::vector<uint32_t> GetTriangles(int subMesh) const;

    // Area-weighted vertex normals from the triangles (vertices shared by faces are smoothed).
    void RecalculateNormals();
    void RecalculateBounds();
    // The box around the positions. Kept current by the setters; after the arrays were replaced directly it
    // is recomputed on the next call, after an in-place edit once MarkChanged() was called.
    const Bounds& GetBounds() const;
    void Clear();
    // The one check every user of a mesh makes (renderer, colliders, navigation): every index in range, the
    // index count a multiple of three, per-vertex arrays empty or as long as the positions, and every
    // position a finite number. When false and `why` is given, it gets the first problem found.
    bool IsValid(std::string* why = nullptr) const;

    // Replaces this mesh with the parts, in order, as one sub-mesh: positions transformed as points,
    // normals as directions (renormalised), uvs and colours copied, indices offset. A part whose arrays do
    // not match its positions contributes zeros (normals, uvs) or white (colours) for the missing entries.
    void CombineMeshes(const std::vector<CombineInstance>& parts);

    // Call after editing the arrays so renderers and colliders pick up the change.
    void MarkChanged() { ++version_; }
    uint64_t Version() const { return version_; }

private:
    // Null when `indices` fit the current arrays, else what is wrong.
    const char* TriangleProblem(const std::vector<uint32_t>& indices) const;
    bool CheckTriangles(const std::vector<uint32_t>& indices) const;
    void ComputeBounds() const;

    std::vector<SubMeshDescriptor> subMeshes_;  // empty: one sub-mesh covering `triangles`
    mutable Bounds bounds_;
    // What bounds_ was computed from; a mismatch means the positions changed since.
    mutable uint64_t boundsVersion_ = 0;
    mutable const Vector3* boundsData_ = nullptr;
    mutable size_t boundsCount_ = 0;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
