/*
 * Derives normals and bounds from a mesh's public arrays, empties them and checks that they agree.
 * Derived data is only as fresh as the last Recalculate call, and the version counter is what
 * signals a change.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero);
    // Leaves out one or two trailing indices; comparing i + 2 instead of subtracting from the size
    // avoids unsigned wrap-around on an empty list.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);  // length = 2 x area
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = n.Normalized();
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting from a real vertex instead of zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    bounds_ = Bounds{};
    MarkChanged();
}

// Reports only the first check that fails; an empty normal, uv or colour array passes.
bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (triangles.size() % 3 != 0) return fail("index count is not a multiple of three");
    for (uint32_t i : triangles)
        if (i >= vertices.size()) return fail("index out of range");
    if (!normals.empty() && normals.size() != vertices.size()) return fail("normal count differs from vertex count");
    if (!uv.empty() && uv.size() != vertices.size()) return fail("uv count differs from vertex count");
    if (!colors.empty() && colors.size() != vertices.size()) return fail("colour count differs from vertex count");
    return true;
}

}  // namespace engine
