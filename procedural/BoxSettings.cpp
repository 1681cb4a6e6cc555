/*
 * Builds a box as six independent grids appended to one mesh. BoxGenerate clamps the segment
 * counts, checks the vertex total against the index range, then describes each face as a Plane
 * that BuildPlane turns into vertices and triangles. The signs in each Plane decide both where the
 * face lies and which way its triangles wind.
 */
#include "procedural/BoxSettings.h"

#include <algorithm>
#include <cstdint>

#include "procedural/PrimitiveMesh.h"

namespace procedural {
namespace {

// One face: columns run along axis u, rows along axis v, and the face sits at depth / 2 on axis w.
struct Plane {
    // Component indexes into a Vector3: 0 is x, 1 is y, 2 is z.
    int u, v, w;
    // Each is 1 or -1 and mirrors the grid along its axis; flipping just one of them would turn
    // the triangles to face inwards.
    float udir, vdir;
    // A negative depth puts the face on the negative side: -2 gives position -1 and normal -1 on
    // axis w.
    float width, height, depth;
    int gridX, gridY;
};

void BuildPlane(engine::Mesh& mesh, const Plane& p) {
    // Indexes must start after the vertices of the faces already appended.
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    const float sw = p.width / static_cast<float>(p.gridX);
    const float sh = p.height / static_cast<float>(p.gridY);
    const float halfWidth = p.width / 2, halfHeight = p.height / 2, halfDepth = p.depth / 2;
    engine::Vector3 normal;
    normal[p.w] = p.depth > 0 ? 1.0f : -1.0f;
    for (int iy = 0; iy <= p.gridY; ++iy) {
        const float y = static_cast<float>(iy) * sh;
        for (int ix = 0; ix <= p.gridX; ++ix) {
            const float x = static_cast<float>(ix) * sw;
            engine::Vector3 position;
            position[p.u] = (x - halfWidth) * p.udir;
            position[p.v] = (y - halfHeight) * p.vdir;
            position[p.w] = halfDepth;
            mesh.vertices.push_back(position);
            mesh.normals.push_back(normal);
            mesh.uv.push_back({x, y});
        }
    }
    const auto stride = static_cast<uint32_t>(p.gridX + 1);
    for (uint32_t iy = 0; iy < static_cast<uint32_t>(p.gridY); ++iy) {
        for (uint32_t ix = 0; ix < static_cast<uint32_t>(p.gridX); ++ix) {
            // Corners of one cell: a, its neighbour b in the next row, c diagonal, d in the next
            // column. With the signs passed by BoxGenerate, (b - a) x (d - a) points along the
            // face normal.
            const uint32_t a = base + ix + stride * iy;
            const uint32_t b = base + ix + stride * (iy + 1);
            const uint32_t c = b + 1;
            const uint32_t d = a + 1;
            mesh.triangles.insert(mesh.triangles.end(), {a, b, d, b, c, d});
        }
    }
}

}  // namespace

engine::Mesh BoxGenerate(const BoxSettings& s) {
    const int ws = std::max(s.widthSegments, 1);
    const int hs = std::max(s.heightSegments, 1);
    const int ds = std::max(s.depthSegments, 1);
    const double w = ws, h = hs, d = ds;
    // Computed in double so that huge segment counts cannot overflow an int before the range
    // check. One segment each way gives 2 * (4 + 4 + 4) = 24.
    const double vertexCount = 2 * ((d + 1) * (h + 1) + (w + 1) * (d + 1) + (w + 1) * (h + 1));
    if (!FitsIndexRange(vertexCount, "Box")) return engine::Mesh("Box");

    const double indexCount = 24 * (d * h + w * d + w * h);
    engine::Mesh mesh =
        BeginMesh("Box", static_cast<std::size_t>(vertexCount), static_cast<std::size_t>(indexCount));
    constexpr int x = 0, y = 1, z = 2;
    BuildPlane(mesh, {z, y, x, -1, -1, s.depth, s.height, s.width, ds, hs});
    BuildPlane(mesh, {z, y, x, 1, -1, s.depth, s.height, -s.width, ds, hs});
    BuildPlane(mesh, {x, z, y, 1, 1, s.width, s.depth, s.height, ws, ds});
    BuildPlane(mesh, {x, z, y, 1, -1, s.width, s.depth, -s.height, ws, ds});
    BuildPlane(mesh, {x, y, z, 1, -1, s.width, s.height, s.depth, ws, hs});
    BuildPlane(mesh, {x, y, z, -1, -1, s.width, s.height, -s.depth, ws, hs});
    if (s.flatShading) mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace procedural
