/*
 * Sweeps a round tube along a closed knot curve and returns it as an indexed mesh. At each step
 * two nearby curve points give a local frame and a ring of vertices is laid in it; a second pass
 * then joins neighbouring rings by index alone, so it relies on the order in which the rings were
 * appended.
 */
#include "procedural/TorusKnotSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"
#include "procedural/PrimitiveMesh.h"

namespace procedural {

using engine::Vector3;

namespace {

// Scales to length 1 with no lower cut-off except zero itself, where dividing would give NaN.
Vector3 FrameDirection(const Vector3& v) {
    const float length = v.Magnitude();
    return length > 0 ? v / length : Vector3::zero;
}

}  // namespace

Vector3 calculatePositionOnCurve(float u, int p, int q, float radius) {
    // The tube angle w runs q / p times as fast as u, so both finish on whole turns: with p = 2
    // and q = 3, u ends at 4 pi and w at 6 pi, which closes the curve.
    const float w = static_cast<float>(q) / static_cast<float>(p) * u;
    const float cosW = std::cos(w);
    return {radius * (2 + cosW) * 0.5f * std::cos(u), radius * (2 + cosW) * std::sin(u) * 0.5f,
            radius * std::sin(w) * 0.5f};
}

engine::Mesh TorusKnotGenerate(const TorusKnotSettings& s) {
    constexpr float pi = engine::Mathf::PI;
    const float radius = std::max(s.radius, 0.1f);
    const float tube = std::max(s.tubeRadius, 0.01f);
    const int radialSegments = std::max(s.radialSegments, 2);
    const int tubularSegments = std::max(s.tubularSegments, 2);
    const int p = std::max(s.p, 1);
    const int q = std::max(s.q, 1);

    // Counted in double, because an int product of large segment counts could overflow before the
    // check sees it.
    const double rs = radialSegments, ts = tubularSegments;
    const double vertexCount = (ts + 1) * (rs + 1);
    if (!FitsIndexRange(vertexCount, "TorusKnot")) return engine::Mesh("TorusKnot");
    engine::Mesh mesh =
        BeginMesh("TorusKnot", static_cast<std::size_t>(vertexCount), static_cast<std::size_t>(6 * ts * rs));

    for (int i = 0; i <= tubularSegments; ++i) {
        const float u =
            static_cast<float>(i) / static_cast<float>(tubularSegments) * static_cast<float>(p) * pi * 2;
        const Vector3 p1 = calculatePositionOnCurve(u, p, q, radius);
        const Vector3 p2 = calculatePositionOnCurve(u + 0.01f, p, q, radius);
        // A frame around the curve: T along it, B and N across it.
        const Vector3 tangent = p2 - p1;
        // Both points are measured from the origin, so their sum points outwards; the second cross
        // product keeps only the part of it square to the tangent.
        Vector3 normal = p2 + p1;
        Vector3 binormal = Vector3::Cross(tangent, normal);
        normal = Vector3::Cross(binormal, tangent);
        // These vectors scale with the square of the short step to P2 (1e-6 and less on small knots), so the
        // usual 1e-5 cut-off would zero them and flatten the tube; only a true zero stays zero.
        binormal = FrameDirection(binormal);
        normal = FrameDirection(normal);
        for (int j = 0; j <= radialSegments; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(radialSegments) * pi * 2;
            const float cx = -tube * std::cos(v);
            const float cy = tube * std::sin(v);
            const Vector3 position = p1 + cx * normal + cy * binormal;
            mesh.vertices.push_back(position);
            mesh.normals.push_back((position - p1).Normalized());
            mesh.uv.push_back({static_cast<float>(i) / static_cast<float>(tubularSegments),
                               static_cast<float>(j) / static_cast<float>(radialSegments)});
        }
    }
    const auto stride = static_cast<uint32_t>(radialSegments + 1);
    for (uint32_t j = 1; j <= static_cast<uint32_t>(tubularSegments); ++j) {
        for (uint32_t i = 1; i <= static_cast<uint32_t>(radialSegments); ++i) {
            // Ring j - 1 holds a and d, ring j holds b and c. With 12 radial segments the stride
            // is 13, so the first quad is 0, 13, 14, 1.
            const uint32_t a = stride * (j - 1) + i - 1;
            const uint32_t b = stride * j + i - 1;
            const uint32_t c = stride * j + i;
            const uint32_t d = stride * (j - 1) + i;
            mesh.triangles.insert(mesh.triangles.end(), {a, b, d, b, c, d});
        }
    }

    if (s.flatShading) ApplyFlatShading(mesh);
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace procedural
