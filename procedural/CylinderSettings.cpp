/*
 * Builds the side of a cylinder, frustum or cone as a grid of rows from top to bottom, then
 * appends the caps. CylinderGenerate clamps the settings and converts half-turns to radians once,
 * in a Sweep that side and caps share, so their rims meet at the same angles. The side has to be
 * built first, because its indexes count from vertex 0.
 */
#include "procedural/CylinderSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"
#include "procedural/PrimitiveMesh.h"

namespace procedural {
namespace {

// Angles in radians; CylinderGenerate keeps segments at 3 or more, so Angle never divides by zero.
struct Sweep {
    float start, length;
    int segments;
    float Angle(int x) const { return static_cast<float>(x) / static_cast<float>(segments) * length + start; }
};

// One centre vertex per segment, then the rim; s = +1 for the top, -1 for the bottom.
void BuildCap(engine::Mesh& mesh, const Sweep& sweep, float radius, float halfHeight, float s) {
    const int segments = sweep.segments;
    const engine::Vector3 normal{0, s, 0};
    const auto centreStart = static_cast<uint32_t>(mesh.vertices.size());
    for (int x = 1; x <= segments; ++x) {
        mesh.vertices.push_back({0, s * halfHeight, 0});
        mesh.normals.push_back(normal);
        mesh.uv.push_back({0.5f, 0.5f});
    }
    const auto centreEnd = static_cast<uint32_t>(mesh.vertices.size());
    for (int x = 0; x <= segments; ++x) {
        const float theta = sweep.Angle(x);
        const float sinTheta = std::sin(theta), cosTheta = std::cos(theta);
        mesh.vertices.push_back({radius * sinTheta, s * halfHeight, radius * cosTheta});
        mesh.normals.push_back(normal);
        // The s factor mirrors the bottom cap's texture against the top one.
        mesh.uv.push_back({cosTheta * 0.5f + 0.5f, sinTheta * 0.5f * s + 0.5f});
    }
    // The rim has one vertex more than there are segments, so i + 1 stays in range. The bottom
    // swaps the two rim vertices so that its triangles face down.
    for (uint32_t x = 0; x < static_cast<uint32_t>(segments); ++x) {
        const uint32_t c = centreStart + x, i = centreEnd + x;
        if (s > 0)
            mesh.triangles.insert(mesh.triangles.end(), {i, i + 1, c});
        else
            mesh.triangles.insert(mesh.triangles.end(), {i + 1, i, c});
    }
}

}  // namespace

engine::Mesh CylinderGenerate(const CylinderSettings& s) {
    const float radiusBottom = std::max(s.radiusBottom, 0.01f);
    const float radiusTop = s.radiusTop;
    const float height = std::max(s.height, 0.01f);
    const int heightSegments = std::max(s.heightSegments, 1);
    const Sweep sweep{s.thetaStart * engine::Mathf::PI, s.thetaLength * engine::Mathf::PI,
                      std::max(s.radialSegments, 3)};
    const int radialSegments = sweep.segments;
    const float halfHeight = height / 2;
    // How far the side normals tilt upwards: 0 for a straight cylinder, 1 (45 degrees) for a cone
    // of radius 1 and height 1.
    const float slope = (radiusBottom - radiusTop) / height;

    const bool topCap = !s.openEnded && radiusTop > 0;
    const bool bottomCap = !s.openEnded;
    const double rs = radialSegments, hs = heightSegments;
    const int caps = (topCap ? 1 : 0) + (bottomCap ? 1 : 0);
    // At the defaults 17 * 5 + 2 * 33 = 151 vertices; double arithmetic keeps large counts from
    // overflowing before the check.
    const double vertexCount = (rs + 1) * (hs + 1) + caps * (2 * rs + 1);
    if (!FitsIndexRange(vertexCount, "Cylinder")) return engine::Mesh("Cylinder");
    engine::Mesh mesh = BeginMesh("Cylinder", static_cast<std::size_t>(vertexCount),
                                  static_cast<std::size_t>(3 * (2 * rs * hs + caps * rs)));

    for (int y = 0; y <= heightSegments; ++y) {
        const float v = static_cast<float>(y) / static_cast<float>(heightSegments);
        // Goes from radiusTop at v = 0 to radiusBottom at v = 1.
        const float radius = v * (radiusBottom - radiusTop) + radiusTop;
        for (int x = 0; x <= radialSegments; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(radialSegments);
            const float theta = u * sweep.length + sweep.start;
            const float sinTheta = std::sin(theta), cosTheta = std::cos(theta);
            mesh.vertices.push_back({radius * sinTheta, halfHeight - v * height, radius * cosTheta});
            mesh.normals.push_back(engine::Vector3{sinTheta, slope, cosTheta}.Normalized());
            mesh.uv.push_back({u, 1 - v});
        }
    }
    const auto stride = static_cast<uint32_t>(radialSegments + 1);
    for (uint32_t x = 0; x < static_cast<uint32_t>(radialSegments); ++x) {
        for (uint32_t y = 0; y < static_cast<uint32_t>(heightSegments); ++y) {
            // No base offset is added, which holds only while the mesh is still empty before the
            // side.
            const uint32_t a = y * stride + x;
            const uint32_t b = (y + 1) * stride + x;
            const uint32_t c = (y + 1) * stride + x + 1;
            const uint32_t d = y * stride + x + 1;
            mesh.triangles.insert(mesh.triangles.end(), {a, b, d, b, c, d});
        }
    }
    if (topCap) BuildCap(mesh, sweep, radiusTop, halfHeight, 1);
    if (bottomCap) BuildCap(mesh, sweep, radiusBottom, halfHeight, -1);

    // Runs after the caps are appended, so it covers them as well as the side.
    if (s.flatShading) ApplyFlatShading(mesh);
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace procedural
