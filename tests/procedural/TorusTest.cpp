// The torus: counts, closedness, volume and area of the polygonal torus, every vertex on its tube, the
// documented first vertex and triangles, arcs and flat shading.

#include <gtest/gtest.h>

#include <cmath>

#include "MeshChecks.h"
#include "procedural/TorusSettings.h"

namespace {

using engine::Vector3;
using procedural::TorusGenerate;
using procedural::TorusSettings;

// The centre of the tube nearest to p.
Vector3 RingCentre(const Vector3& p, float radius) {
    // The angle in the XY plane picks the spot on the ring, and z is ignored. With radius 1, both
    // (1.2, 0, 0) and (0.8, 0, 0) give the centre (1, 0, 0). This needs a tube thinner than the
    // ring radius, or points past the axis would get the opposite centre.
    const float u = std::atan2(p.y, p.x);
    return {radius * std::cos(u), radius * std::sin(u), 0};
}

struct TorusCase {
    const char* name;
    TorusSettings settings;
    bool closed;
    // Cutting the ring open leaves two tube ends of 32 edges each, hence 64 for the half ring.
    int boundaryEdges;
    double volume, area;  // 0: not checked
};

TEST(TorusGenerate, CountsClosednessAndTubeFollowTheRings) {
    const TorusCase cases[] = {
        {"default", {}, true, 0, 0.764496, 7.757385},
        {"half ring", {.arc = 1}, false, 64, 0, 0},
        {"thin triangular tube",
         {.radius = 3, .tubeRadius = 0.1f, .radialSegments = 3, .tubularSegments = 64},
         true,
         0,
         0,
         0},
    };
    for (const TorusCase& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Mesh mesh = TorusGenerate(c.settings);
        meshcheck::ExpectWellFormed(mesh);
        const int rs = c.settings.radialSegments, ts = c.settings.tubularSegments;
        // Both directions repeat their first vertices at the end so that uv can reach 1; the
        // repeats are there for a partial arc too.
        EXPECT_EQ(mesh.VertexCount(), (rs + 1) * (ts + 1));
        EXPECT_EQ(mesh.TriangleCount(), 2 * rs * ts);
        const meshcheck::EdgeReport edges = meshcheck::CheckEdges(mesh);
        EXPECT_EQ(edges.Closed(), c.closed);
        EXPECT_EQ(edges.boundaryEdges, c.boundaryEdges);
        if (c.volume > 0) {
            EXPECT_NEAR(meshcheck::SignedVolume(mesh), c.volume, 1e-4 * c.volume);
        }
        if (c.area > 0) {
            EXPECT_NEAR(meshcheck::Area(mesh), c.area, 1e-4 * c.area);
        }
        const float R = c.settings.radius, r = c.settings.tubeRadius;
        // The origin lies in the hole, outside the solid, so the reference point has to follow the
        // ring.
        EXPECT_EQ(meshcheck::InwardFaces(mesh, [&](const Vector3& p) { return RingCentre(p, R); }), 0);
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vector3 offset = mesh.vertices[i] - RingCentre(mesh.vertices[i], R);
            ASSERT_NEAR(offset.Magnitude(), r, 1e-5f) << i;
            // Dividing by a tube radius of 0.1 magnifies position rounding tenfold, so the
            // tolerance is looser than for the distance.
            meshcheck::ExpectNear(mesh.normals[i], offset / r, 2e-5f);
        }
        meshcheck::ExpectSmoothNormalsAgree(mesh);
        meshcheck::ExpectUvWithin(mesh, 0, 1, 0, 1);
    }
}

TEST(TorusGenerate, DefaultTorusLiesInTheXYPlaneAndStartsAtPlusX) {
    const engine::Mesh mesh = TorusGenerate({});
    // 32 segments around the tube times 16 around the ring, with both seams merged; unmerged there
    // are 33 * 17 = 561.
    EXPECT_EQ(meshcheck::CheckEdges(mesh).weldedVertices, 512);
    EXPECT_EQ(mesh.vertices[0], Vector3(1.2f, 0, 0));
    EXPECT_EQ(mesh.normals[0], Vector3(1, 0, 0));
    EXPECT_EQ(mesh.uv[0], engine::Vector2(0, 0));
    const std::vector<uint32_t> first(mesh.triangles.begin(), mesh.triangles.begin() + 6);
    // Vertices run around the ring first, 17 to a row, so 17 is one step around the tube from 0.
    // The two triangles split the quad 0, 1, 18, 17 along the diagonal 0 to 18.
    EXPECT_EQ(first, (std::vector<uint32_t>{17, 0, 18, 0, 1, 18}));
    // Both segment counts divide by four, so vertices land exactly on the extremes and the bounds
    // match the smooth torus.
    meshcheck::ExpectNear(mesh.GetBounds().Min(), {-1.2f, -1.2f, -0.2f});
    meshcheck::ExpectNear(mesh.GetBounds().Max(), {1.2f, 1.2f, 0.2f});
}

TEST(TorusGenerate, SegmentCountsBelowTwoAreBuiltAsTwo) {
    const engine::Mesh mesh = TorusGenerate({.radialSegments = 0, .tubularSegments = -1});
    meshcheck::ExpectWellFormed(mesh);
    // Two segments each way give 3 * 3 vertices and 2 * 2 * 2 triangles.
    EXPECT_EQ(mesh.VertexCount(), 9);
    EXPECT_EQ(mesh.TriangleCount(), 8);
}

TEST(TorusGenerate, HalfRingStaysAboveTheXAxis) {
    const engine::Mesh mesh = TorusGenerate({.arc = 1});
    // The far end sits at an angle of pi, where the float sine can come out slightly below zero.
    for (const Vector3& p : mesh.vertices) ASSERT_GE(p.y, -1e-5f);
}

TEST(TorusGenerate, FlatShadingGivesEachTriangleItsOwnVerticesAndFaceNormal) {
    const engine::Mesh smooth = TorusGenerate({});
    const engine::Mesh flat = TorusGenerate({.flatShading = true});
    // The 1024 triangles take three vertices each, against 561 shared ones in the smooth mesh.
    EXPECT_EQ(flat.VertexCount(), 3072);
    EXPECT_EQ(meshcheck::ExpectFlatVersionOf(flat, smooth), 0);
}

}  // namespace
