/*
 * Gathers meshes and boxes into one world-space triangle list for the baker. Both kinds of shape
 * are transformed, checked for finite coordinates and appended to the same three arrays, with
 * indices shifted past the vertices already stored. A shape that fails its check adds nothing, so
 * the arrays stay in step: three indices and one area per triangle.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Debug.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void NavMeshGeometry::PushVertex(const Vector3& v) {
    vertices_.push_back(v.x);
    vertices_.push_back(v.y);
    vertices_.push_back(v.z);
}

bool NavMeshGeometry::AddMesh(const Mesh& mesh, NavArea area, const Matrix4x4& toWorld) {
    std::string why;
    if (!mesh.IsValid(&why)) {
        Debug::LogError("NavMeshGeometry: mesh '" + mesh.name + "': " + why + "; triangles skipped");
        return false;
    }
    const std::vector<Vector3>& positions = mesh.vertices;
    const std::vector<uint32_t>& indices = mesh.triangles;
    const size_t base = vertices_.size() / 3;
    // Only the vertex array grows before the finite check can fail, so cutting it back to this
    // length undoes a half-added mesh.
    const size_t oldVertexFloats = vertices_.size();
    vertices_.reserve(vertices_.size() + positions.size() * 3);
    for (const Vector3& p : positions) {
        const Vector3 w = toWorld.MultiplyPoint3x4(p);
        if (!Finite(w)) {
            vertices_.resize(oldVertexFloats);
            Debug::LogError("NavMeshGeometry: mesh '" + mesh.name +
                            "': a placed vertex is not a finite number; triangles skipped");
            return false;
        }
        PushVertex(w);
    }
    indices_.reserve(indices_.size() + indices.size());
    // Mesh indices count from the mesh's own first vertex: with 8 vertices already stored, index 2
    // becomes 10.
    for (uint32_t i : indices) indices_.push_back(static_cast<int>(base + i));
    areas_.insert(areas_.end(), indices.size() / 3, static_cast<uint8_t>(area));
    return true;
}

void NavMeshGeometry::AddBox(const Bounds& localBox, const Matrix4x4& toWorld, NavArea area) {
    const Vector3 lo = localBox.Min(), hi = localBox.Max();
    Vector3 corners[8];
    // Corner k has bit 0 for the high x, bit 1 for the high y, bit 2 for the high z.
    for (int k = 0; k < 8; ++k) {
        corners[k] = toWorld.MultiplyPoint3x4(
            Vector3((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z));
        // All eight corners are tested before the first is stored, so a bad box needs no rollback.
        if (!Finite(corners[k])) {
            Debug::LogError("NavMeshGeometry: a box is not a finite size or place; skipped");
            return;
        }
    }
    const Vector3 center = toWorld.MultiplyPoint3x4(localBox.center);
    const int base = VertexCount();
    for (const Vector3& c : corners) PushVertex(c);
    // Each face as four corners around it; the winding is fixed below so every normal points out, whatever
    // mirroring the matrix holds.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : kFaces) {
        // The midpoint of two opposite corners is the face's centre, also after a skewing matrix.
        const Vector3 faceCenter = (corners[f[0]] + corners[f[2]]) * 0.5f;
        for (int t = 0; t < 2; ++t) {
            // Splits the face as a fan from its first corner: {0, 2, 6, 4} gives 0, 2, 6 and then
            // 0, 6, 4.
            int a = f[0], b = f[1 + t], c = f[2 + t];
            const Vector3 n = Vector3::Cross(corners[b] - corners[a], corners[c] - corners[a]);
            // A negative dot product means the normal points into the box, and swapping two
            // corners reverses it. Recast judges slope by the normal's upward part, so an
            // inward-facing top would not count as floor. A box with no thickness can give zero
            // here and keeps the table's order.
            if (Vector3::Dot(n, faceCenter - center) < 0.0f) std::swap(b, c);
            indices_.push_back(base + a);
            indices_.push_back(base + b);
            indices_.push_back(base + c);
            areas_.push_back(static_cast<uint8_t>(area));
        }
    }
}

void NavMeshGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    areas_.clear();
}

Bounds NavMeshGeometry::GetBounds() const {
    if (vertices_.empty()) return Bounds();
    // Starting from the first vertex rather than zero keeps the origin out of the box when the
    // geometry lies far from it.
    Vector3 lo(vertices_[0], vertices_[1], vertices_[2]), hi = lo;
    for (size_t i = 0; i < vertices_.size(); i += 3) {
        const Vector3 v(vertices_[i], vertices_[i + 1], vertices_[i + 2]);
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    // Bounds takes centre and full size: 2 to 6 on an axis gives centre 4, size 4.
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

}  // namespace engine
