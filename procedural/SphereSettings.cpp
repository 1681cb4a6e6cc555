/*
 * Builds the sphere as a grid of rows from top to bottom, then joins neighbouring rows with two
 * triangles per cell. The settings are first clamped to values the grid can be built from, and the
 * pole flags derived from them decide which triangles are left out. Flat shading, when asked for,
 * runs on the finished grid because it needs the complete index list.
 */
#include "procedural/SphereSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"
#include "procedural/PrimitiveMesh.h"

namespace procedural {

engine::Mesh SphereGenerate(const SphereSettings& s) {
    constexpr float pi = engine::Mathf::PI;
    const float phiStart = s.phiStart * pi;
    const float phiLength = s.phiLength * pi;
    // The sweep stays within the poles: start in [0, pi], end in [start, pi].
    const float thetaStart = engine::Mathf::Clamp(s.thetaStart * pi, 0.0f, pi);
    // A start of 0.25 with a length of 1 would end at 1.25 pi and is cut to pi, leaving a sweep of
    // 0.75 pi.
    const float thetaEnd = engine::Mathf::Clamp(thetaStart + s.thetaLength * pi, thetaStart, pi);
    const float thetaSweep = thetaEnd - thetaStart;
    const float radius = std::max(s.radius, 0.1f);
    const int widthSegments = std::max(s.widthSegments, 1);
    const int heightSegments = std::max(s.heightSegments, 1);
    const bool topPole = thetaStart <= 0;
    const bool bottomPole = thetaEnd >= pi;

    // Doubles keep the products from overflowing int before the range check. The defaults give 33
    // * 17 = 561 vertices; the index reservation is an upper bound, as pole rows use fewer.
    const double ws = widthSegments, hs = heightSegments;
    const double vertexCount = (ws + 1) * (hs + 1);
    if (!FitsIndexRange(vertexCount, "Sphere")) return engine::Mesh("Sphere");
    engine::Mesh mesh =
        BeginMesh("Sphere", static_cast<std::size_t>(vertexCount), static_cast<std::size_t>(6 * ws * hs));

    const float halfStep = 0.5f / static_cast<float>(widthSegments);
    for (int iy = 0; iy <= heightSegments; ++iy) {
        const float v = static_cast<float>(iy) / static_cast<float>(heightSegments);
        float uOffset = 0;
        // Each triangle at a pole has its own pole vertex, and the shift centres that vertex's u
        // over the triangle's base. With 32 segments the first top vertex gets 0.015625, midway
        // between 0 and 0.03125. The bottom shift is negative because its triangles use the
        // right-hand vertex d.
        if (iy == 0 && thetaStart == 0)
            uOffset = halfStep;
        else if (iy == heightSegments && thetaEnd == pi)
            uOffset = -halfStep;
        const float theta = thetaStart + v * thetaSweep;
        const float sinTheta = std::sin(theta), cosTheta = std::cos(theta);
        for (int ix = 0; ix <= widthSegments; ++ix) {
            const float u = static_cast<float>(ix) / static_cast<float>(widthSegments);
            const float phi = phiStart + u * phiLength;
            const engine::Vector3 position{-radius * std::cos(phi) * sinTheta, radius * cosTheta,
                                           radius * std::sin(phi) * sinTheta};
            mesh.vertices.push_back(position);
            // The sphere is centred on the origin, so the direction to a point is also its outward
            // normal.
            mesh.normals.push_back(position.Normalized());
            mesh.uv.push_back({u + uOffset, 1 - v});
        }
    }
    const auto stride = static_cast<uint32_t>(widthSegments + 1);
    for (uint32_t iy = 0; iy < static_cast<uint32_t>(heightSegments); ++iy) {
        // In the top row a and b coincide at the pole, so triangle a, b, d would have no area; in
        // the bottom row c and d do, which rules out b, c, d.
        const bool skipTop = iy == 0 && topPole;
        const bool skipBottom = iy == static_cast<uint32_t>(heightSegments - 1) && bottomPole;
        for (uint32_t ix = 0; ix < static_cast<uint32_t>(widthSegments); ++ix) {
            const uint32_t a = iy * stride + ix + 1;
            const uint32_t b = iy * stride + ix;
            const uint32_t c = (iy + 1) * stride + ix;
            const uint32_t d = (iy + 1) * stride + ix + 1;
            if (!skipTop) mesh.triangles.insert(mesh.triangles.end(), {a, b, d});
            if (!skipBottom) mesh.triangles.insert(mesh.triangles.end(), {b, c, d});
        }
    }

    if (s.flatShading) ApplyFlatShading(mesh);
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace procedural
