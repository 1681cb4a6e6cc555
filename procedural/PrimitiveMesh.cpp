/*
 * Helpers that assemble indexed triangle meshes and turn smooth ones into flat-shaded ones. Flat
 * shading computes one normal per triangle, fills in missing ones from neighbours while the
 * triangles still share vertices, and only then splits the vertices. The append helpers grow a
 * target mesh in place, so several parts end up in one vertex and index list. They do not check
 * the 32-bit index limit themselves; a builder tests its vertex count beforehand.
 */
#include "procedural/PrimitiveMesh.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace procedural {
namespace {

using engine::Vector3;

// Gives each degenerate triangle the mean face normal of its edge neighbours (found through shared
// vertex indices of the smooth mesh).
void BorrowNeighbourNormals(const std::vector<uint32_t>& triangles, std::vector<Vector3>& faceNormals) {
    const std::size_t count = faceNormals.size();
    std::vector<std::pair<uint64_t, uint32_t>> edges;  // (edge key, triangle)
    edges.reserve(count * 3);
    // The smaller index goes in the high half, so an edge gets the same key whichever way a
    // triangle runs along it: 7 to 3 and 3 to 7 both give (3, 7).
    auto key = [](uint32_t a, uint32_t b) {
        if (a > b) std::swap(a, b);
        return (static_cast<uint64_t>(a) << 32) | b;
    };
    for (std::size_t k = 0; k < count; ++k) {
        const uint32_t* t = &triangles[k * 3];
        for (int e = 0; e < 3; ++e) edges.emplace_back(key(t[e], t[(e + 1) % 3]), static_cast<uint32_t>(k));
    }
    std::sort(edges.begin(), edges.end());

    // Reading from this copy keeps the result independent of triangle order. A triangle whose
    // neighbours are all degenerate sums only zeros and keeps a zero normal.
    const std::vector<Vector3> own = faceNormals;  // borrow only from faces with a direction of their own
    for (std::size_t k = 0; k < count; ++k) {
        if (own[k] != Vector3::zero) continue;
        const uint32_t* t = &triangles[k * 3];
        Vector3 sum;
        for (int e = 0; e < 3; ++e) {
            const uint64_t edge = key(t[e], t[(e + 1) % 3]);
            // Sorting put the triangles of one edge side by side, and 0 is the lowest triangle
            // number, so the search lands on the first of them.
            auto it = std::lower_bound(edges.begin(), edges.end(), std::make_pair(edge, uint32_t{0}));
            for (; it != edges.end() && it->first == edge; ++it)
                if (it->second != k) sum += own[it->second];
        }
        faceNormals[k] = sum.Normalized();
    }
}

}  // namespace

// The length tested is twice the triangle's area, so small triangles count as degenerate too: legs
// of 0.003 at a right angle give 0.000009. Swapping b and c flips the normal.
Vector3 GetNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    return Vector3::Cross(b - a, c - a).Normalized();
}

engine::Mesh BeginMesh(std::string name, std::size_t vertices, std::size_t indices) {
    engine::Mesh mesh(std::move(name));
    mesh.vertices.reserve(vertices);
    mesh.normals.reserve(vertices);
    mesh.uv.reserve(vertices);
    mesh.triangles.reserve(indices);
    return mesh;
}

void ApplyFlatShading(engine::Mesh& mesh) {
    const std::size_t triangleCount = mesh.triangles.size() / 3;
    std::vector<Vector3> faceNormals(triangleCount);
    bool anyDegenerate = false;
    for (std::size_t k = 0; k < triangleCount; ++k) {
        const uint32_t* t = &mesh.triangles[k * 3];
        faceNormals[k] = GetNormal(mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]);
        anyDegenerate |= faceNormals[k] == Vector3::zero;
    }
    // Has to happen before the index list is replaced below, because afterwards no two triangles
    // share a vertex and no neighbour could be found.
    if (anyDegenerate) BorrowNeighbourNormals(mesh.triangles, faceNormals);

    const std::size_t n = triangleCount * 3;
    const bool hasUv = !mesh.uv.empty();
    const bool hasColors = !mesh.colors.empty();
    std::vector<Vector3> vertices, normals;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color> colors;
    std::vector<uint32_t> triangles(n);
    vertices.reserve(n);
    normals.reserve(n);
    if (hasUv) uv.reserve(n);
    if (hasColors) colors.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t source = mesh.triangles[i];
        vertices.push_back(mesh.vertices[source]);
        // Three consecutive corners belong to one face: corners 6, 7 and 8 all take normal 2.
        normals.push_back(faceNormals[i / 3]);
        if (hasUv) uv.push_back(mesh.uv[source]);
        if (hasColors) colors.push_back(mesh.colors[source]);
        triangles[i] = static_cast<uint32_t>(i);
    }
    mesh.vertices = std::move(vertices);
    mesh.normals = std::move(normals);
    mesh.uv = std::move(uv);
    mesh.colors = std::move(colors);
    mesh.triangles = std::move(triangles);
    mesh.MarkChanged();
}

void AppendTranslated(engine::Mesh& mesh, const engine::Mesh& part, const Vector3& offset) {
    // Taken before any vertex is added, since it shifts the part's indices: with 24 vertices
    // already present, index 3 becomes 27. The part must not be the target mesh itself, whose
    // lists grow during the loops.
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (const Vector3& v : part.vertices) mesh.vertices.push_back(v + offset);
    mesh.normals.insert(mesh.normals.end(), part.normals.begin(), part.normals.end());
    mesh.uv.insert(mesh.uv.end(), part.uv.begin(), part.uv.end());
    for (uint32_t i : part.triangles) mesh.triangles.push_back(base + i);
}

void AppendCornerLegs(engine::Mesh& mesh, const engine::Mesh& leg, float width, float depth, float legWidth,
                      float legHeight, float legDepth) {
    // Insets each leg by half its width so its outer side is flush with the top's edge: width 1
    // and legWidth 0.1 give 0.45, and the leg ends at 0.5.
    const float x = width / 2 - legWidth / 2;
    const float z = depth / 2 - legDepth / 2;
    const float y = legHeight / 2;
    // Written as the legs' own offsets ((legDepth - depth) / 2 rather than -z) so the values are bit-exact.
    AppendTranslated(mesh, leg, {x, y, z});
    AppendTranslated(mesh, leg, {x, y, legDepth / 2 - depth / 2});
    AppendTranslated(mesh, leg, {legWidth / 2 - width / 2, y, z});
    AppendTranslated(mesh, leg, {legWidth / 2 - width / 2, y, legDepth / 2 - depth / 2});
}

bool FitsIndexRange(double vertexCount, std::string_view shape) {
    // The count comes as a double so that a huge product arrives without integer wraparound.
    // Infinity and nan fail this comparison and are refused as well.
    if (vertexCount <= static_cast<double>(std::numeric_limits<uint32_t>::max())) return true;
    std::string text(shape);
    text += ": too many vertices for one mesh";
    engine::Debug::LogError(text);
    return false;
}

}  // namespace procedural
