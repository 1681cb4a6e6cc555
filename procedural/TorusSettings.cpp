/*
 * Lays out a grid of vertices, one row for each step around the tube and one column for each step
 * along the ring, then joins neighbouring cells into triangles by index. The triangle pass depends
 * on the row order of the first pass.
 */
#include "procedural/TorusSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"
#include "procedural/PrimitiveMesh.h"

namespace procedural {

engine::Mesh TorusGenerate(const TorusSettings& s) {
    constexpr float pi = engine::Mathf::PI;
    const float tube = std::max(s.tubeRadius, 0.01f);
    const float radius = std::max(s.radius, 0.01f);
    // Half-turns become radians: 2 gives the full 2 pi, 0.5 a quarter ring.
    const float arc = s.arc * pi;
    const int radialSegments = std::max(s.radialSegments, 2);
    const int tubularSegments = std::max(s.tubularSegments, 2);

    const double rs = radialSegments, ts = tubularSegments;
    const double vertexCount = (rs + 1) * (ts + 1);
    if (!FitsIndexRange(vertexCount, "Torus")) return engine::Mesh("Torus");
    engine::Mesh mesh =
        BeginMesh("Torus", static_cast<std::size_t>(vertexCount), static_cast<std::size_t>(6 * rs * ts));

    for (int j = 0; j <= radialSegments; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(radialSegments) * pi * 2;
        const float cosV = std::cos(v), sinV = std::sin(v);
        for (int i = 0; i <= tubularSegments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(tubularSegments) * arc;
            const float cosU = std::cos(u), sinU = std::sin(u);
            const engine::Vector3 position{(radius + tube * cosV) * cosU, (radius + tube * cosV) * sinU,
                                           tube * sinV};
            // The normal runs from the middle of the tube to the vertex, so it follows the two
            // angles and not the tube's size.
            const engine::Vector3 ringCentre{radius * cosU, radius * sinU, 0};
            mesh.vertices.push_back(position);
            mesh.normals.push_back((position - ringCentre).Normalized());
            mesh.uv.push_back({static_cast<float>(i) / static_cast<float>(tubularSegments),
                               static_cast<float>(j) / static_cast<float>(radialSegments)});
        }
    }
    const auto stride = static_cast<uint32_t>(tubularSegments + 1);
    for (uint32_t j = 1; j <= static_cast<uint32_t>(radialSegments); ++j) {
        for (uint32_t i = 1; i <= static_cast<uint32_t>(tubularSegments); ++i) {
            // Rows run around the tube here, so a and d lie on row j, b and c on the row before.
            // With 16 tubular segments the stride is 17 and the first quad is 17, 0, 1, 18.
            const uint32_t a = stride * j + i - 1;
            const uint32_t b = stride * (j - 1) + i - 1;
            const uint32_t c = stride * (j - 1) + i;
            const uint32_t d = stride * j + i;
            mesh.triangles.insert(mesh.triangles.end(), {a, b, d, b, c, d});
        }
    }

    if (s.flatShading) ApplyFlatShading(mesh);
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace procedural
