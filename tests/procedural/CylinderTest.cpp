// Cylinder and cone: counts from the side and cap formulas, closedness, the polygonal volume and area,
// the documented first vertices and cap indices, radial distances, normals and uvs.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "MeshChecks.h"
#include "procedural/ConeSettings.h"
#include "procedural/CylinderSettings.h"

namespace {

using engine::Vector3;
using procedural::CylinderGenerate;
using procedural::CylinderSettings;

// The area of the regular n-gon inscribed in a circle of radius r.
double PolygonArea(int n, double r) {
    // Sums n triangles around the centre, each r * r * sin(2 pi / n) / 2. For n = 16 and r = 1
    // that is about 3.061, a little under pi, so volumes are compared with the polygon and not the
    // circle.
    return n / 2.0 * std::sin(2 * std::numbers::pi / n) * r * r;
}

struct CylinderCase {
    const char* name;
    engine::Mesh mesh;
    int vertices, triangles;
    bool closed;
    // Negative: not checked.
    int boundaryEdges;
    double volume;  // 0: not checked
};

TEST(CylinderGenerate, CountsClosednessAndVolumeFollowTheSidesAndCaps) {
    // Volume h / 3 * (A1 + A2 + sqrt(A1 * A2)) with h = 2. Area grows with the square of the
    // radius, so the root term is the polygon at radius sqrt(1 * 0.5). The result is about 3.572.
    const double frustum =
        2.0 / 3 * (PolygonArea(16, 1) + PolygonArea(16, 0.5) + PolygonArea(16, std::sqrt(0.5)));
    // The default has 16 radial and 4 height segments: 17 * 5 = 85 side vertices, as the seam
    // column is doubled, and 16 centre copies plus 17 rim vertices per cap, so 85 + 2 * 33 = 151.
    // Triangles are 16 * 4 * 2 = 128 plus 16 per cap. A cone has one cap: 118 and 144. Without
    // caps the cylinder leaves two open rings of 16 edges, the cone only its base ring.
    const CylinderCase cases[] = {
        {"default", CylinderGenerate({}), 151, 160, true, 0, PolygonArea(16, 1)},
        {"open ended", CylinderGenerate({.openEnded = true}), 85, 128, false, 32, 0},
        {"half turn", CylinderGenerate({.thetaLength = 1}), 151, 160, false, -1, 0},
        {"frustum r 0.5 / 1, h 2", CylinderGenerate({.height = 2, .radiusTop = 0.5f}), 151, 160, true, 0,
         frustum},
        {"one radial segment is built as three", CylinderGenerate({.radialSegments = 1, .heightSegments = 1}),
         8 + 2 * 7, 6 + 6, true, 0, PolygonArea(3, 1)},
        {"zero height segments, height 0: raised to 1 and 0.01",
         CylinderGenerate({.height = 0, .radialSegments = 8, .heightSegments = 0}), 18 + 2 * 17, 16 + 16,
         true, 0, PolygonArea(8, 1) * 0.01},
        {"cone", procedural::ConeGenerate({}), 118, 144, true, 0, PolygonArea(16, 1) / 3},
        {"cone with one radial segment", procedural::ConeGenerate({.radialSegments = 1}), 27, 27, true, 0,
         PolygonArea(3, 1) / 3},
        {"open cone", procedural::ConeGenerate({.openEnded = true}), 85, 128, false, 16, 0},
    };
    for (const CylinderCase& c : cases) {
        SCOPED_TRACE(c.name);
        meshcheck::ExpectWellFormed(c.mesh);
        EXPECT_EQ(c.mesh.VertexCount(), c.vertices);
        EXPECT_EQ(c.mesh.TriangleCount(), c.triangles);
        const meshcheck::EdgeReport edges = meshcheck::CheckEdges(c.mesh);
        EXPECT_EQ(edges.Closed(), c.closed) << edges.boundaryEdges << " open";
        if (c.boundaryEdges >= 0) {
            EXPECT_EQ(edges.boundaryEdges, c.boundaryEdges);
        }
        if (c.volume > 0) {
            EXPECT_NEAR(meshcheck::SignedVolume(c.mesh), c.volume, 1e-4 * c.volume);
        }
        // The shapes are centred on the origin, so an outward face must look away from it.
        EXPECT_EQ(meshcheck::InwardFaces(c.mesh, [](const Vector3&) { return Vector3::zero; }), 0);
        meshcheck::ExpectSmoothNormalsAgree(c.mesh);
        meshcheck::ExpectUvWithin(c.mesh, 0, 1, 0, 1);
    }
}

TEST(CylinderGenerate, DefaultStartsOnTopAtPlusZWithTheDocumentedCapIndices) {
    const engine::Mesh mesh = CylinderGenerate({});
    EXPECT_EQ(mesh.vertices[0], Vector3(0, 0.5f, 1));
    EXPECT_EQ(mesh.normals[0], Vector3(0, 0, 1));
    EXPECT_EQ(mesh.uv[0], engine::Vector2(0, 1));
    // Side first, column by column: (a, b, d), (b, c, d) with a = grid[0][0], b = grid[1][0] ...
    const std::vector<uint32_t> firstSide(mesh.triangles.begin(), mesh.triangles.begin() + 6);
    EXPECT_EQ(firstSide, (std::vector<uint32_t>{0, 17, 1, 17, 18, 1}));
    // Offsets into the index list: 128 side triangles take 384 entries, then the top cap's 16 take
    // 48, so the bottom cap starts at 432.
    const std::size_t topCap = 3 * 128, bottomCap = topCap + 3 * 16;
    EXPECT_EQ(std::vector<uint32_t>(mesh.triangles.begin() + topCap, mesh.triangles.begin() + topCap + 3),
              (std::vector<uint32_t>{101, 102, 85}));
    // Within a cap the centre copies come first: 85 to 100 and then the rim from 101 on top, 118
    // to 133 and then the rim from 134 below. The bottom names its rim pair in reverse order, so
    // that it faces down.
    EXPECT_EQ(
        std::vector<uint32_t>(mesh.triangles.begin() + bottomCap, mesh.triangles.begin() + bottomCap + 3),
        (std::vector<uint32_t>{135, 134, 118}));
    EXPECT_EQ(mesh.vertices[85], Vector3(0, 0.5f, 0));
    EXPECT_EQ(mesh.vertices[118], Vector3(0, -0.5f, 0));
    // Default area: side 32 sin(pi/16) plus the two 16-gon caps.
    EXPECT_NEAR(meshcheck::Area(mesh), 12.365825, 1e-4);
}

TEST(CylinderGenerate, SideVerticesSitAtTheInterpolatedRadius) {
    const CylinderSettings s{.height = 2,
                             .radiusTop = 0.25f,
                             .radiusBottom = 1.5f,
                             .radialSegments = 7,
                             .heightSegments = 5,
                             .openEnded = true};
    const engine::Mesh mesh = CylinderGenerate(s);
    for (int y = 0; y <= 5; ++y) {
        const float v = y / 5.0f;
        for (int x = 0; x <= 7; ++x) {
            // Seven segments give 8 vertices a row, the last repeating the first position. Row 2
            // has v = 0.4, so radius 0.4 * 1.25 + 0.25 = 0.75 and height 1 - 0.8 = 0.2.
            const Vector3& p = mesh.vertices[y * 8 + x];
            EXPECT_NEAR(std::hypot(p.x, p.z), v * (s.radiusBottom - s.radiusTop) + s.radiusTop, 1e-5f);
            EXPECT_NEAR(p.y, 1 - v * 2, 1e-6f);
        }
    }
    // Side normals lean out by the slope (r_bottom - r_top) / height.
    const Vector3 expected = Vector3{0, 1.25f / 2, 1}.Normalized();
    meshcheck::ExpectNear(mesh.normals[0], expected, 1e-6f);
}

TEST(ConeGenerate, ApexRowHasZeroAreaTrianglesButFlatShadingGivesEveryVertexANormal) {
    const engine::Mesh smooth = procedural::ConeGenerate({});
    // The whole top row lies on the apex, so one of the two triangles in each of its 16 quads
    // collapses to a line.
    EXPECT_EQ(meshcheck::DegenerateTriangles(smooth), 16);
    const engine::Mesh flat = procedural::ConeGenerate({.flatShading = true});
    // Flat shading shares no vertices: three for each of the 144 triangles, collapsed ones
    // included.
    EXPECT_EQ(flat.VertexCount(), 3 * 144);
    EXPECT_EQ(meshcheck::ExpectFlatVersionOf(flat, smooth), 16);
    // A collapsed triangle has a zero cross product and so no direction of its own; its normal
    // must still have unit length.
    for (std::size_t i = 0; i < flat.normals.size(); ++i)
        ASSERT_NEAR(flat.normals[i].Magnitude(), 1.0f, 1e-5f) << "vertex " << i;
    // A degenerate apex triangle leans the way of the real triangles beside it: outward and up.
    const Vector3 apexNormal = flat.normals[0];
    EXPECT_GT(apexNormal.y, 0);
    // Vertex 3 opens the second triangle, the real one of the same quad. A dot product above 0.9
    // keeps the two normals within about 26 degrees.
    EXPECT_GT(Vector3::Dot(apexNormal, flat.normals[3]), 0.9f);
}

}  // namespace
