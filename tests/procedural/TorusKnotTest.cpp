// The torus knot: counts, closedness for coprime winds, volume and area, every vertex on the tube around
// the centre curve, the documented first vertex and triangles, and the tube's texture rings.

#include <gtest/gtest.h>

#include <cmath>

#include "MeshChecks.h"
#include "procedural/TorusKnotSettings.h"

namespace {

using engine::Vector3;
using procedural::TorusKnotGenerate;
using procedural::TorusKnotSettings;

// The knot's centre curve, written out in double from its definition.
Vector3 Curve(double u, int p, int q, double radius) {
    const double w = static_cast<double>(q) / p * u;
    return Vector3(static_cast<float>(radius * (2 + std::cos(w)) * 0.5 * std::cos(u)),
                   static_cast<float>(radius * (2 + std::cos(w)) * std::sin(u) * 0.5),
                   static_cast<float>(radius * std::sin(w) * 0.5));
}

struct KnotCase {
    const char* name;
    TorusKnotSettings settings;
    bool checkClosed;
    double volume, area;  // 0: not checked
};

TEST(TorusKnotGenerate, CountsClosednessAndTubeFollowTheCurve) {
    const KnotCase cases[] = {
        {"default (2, 3)", {}, true, 0.503181, 7.182620},
        {"(3, 2)", {.p = 3, .q = 2}, true, 0, 0},
        {"(1, 1), fine",
         {.radius = 2, .tubeRadius = 0.3f, .tubularSegments = 64, .radialSegments = 16, .p = 1, .q = 1},
         true,
         0,
         0},
        // Small knots: the frame around the curve must not vanish (a flattened tube).
        {"small (2, 3)", {.radius = 0.1f, .tubeRadius = 0.02f}, true, 0, 0},
        {"small (3, 2)", {.radius = 0.2f, .tubeRadius = 0.03f, .p = 3, .q = 2}, true, 0, 0},
        // Winds with a common factor retrace the curve: the tube overlaps itself, so only counts hold.
        {"(2, 4)", {.p = 2, .q = 4}, false, 0, 0},
    };
    for (const KnotCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TorusKnotSettings& s = c.settings;
        const engine::Mesh mesh = TorusKnotGenerate(s);
        meshcheck::ExpectWellFormed(mesh);
        EXPECT_EQ(mesh.VertexCount(), (s.tubularSegments + 1) * (s.radialSegments + 1));
        EXPECT_EQ(mesh.TriangleCount(), 2 * s.tubularSegments * s.radialSegments);
        if (c.checkClosed) {
            const meshcheck::EdgeReport edges = meshcheck::CheckEdges(mesh);
            EXPECT_TRUE(edges.Closed());
            EXPECT_EQ(edges.weldedVertices, s.tubularSegments * s.radialSegments);
            EXPECT_GT(meshcheck::SignedVolume(mesh), 0);
        }
        if (c.volume > 0) {
            EXPECT_NEAR(meshcheck::SignedVolume(mesh), c.volume, 1e-4 * c.volume);
        }
        if (c.area > 0) {
            EXPECT_NEAR(meshcheck::Area(mesh), c.area, 1e-4 * c.area);
        }
        const int stride = s.radialSegments + 1;
        for (int i = 0; i <= s.tubularSegments; ++i) {
            const Vector3 centre = Curve(
                static_cast<double>(i) / s.tubularSegments * s.p * 2 * 3.14159265358979, s.p, s.q, s.radius);
            for (int j = 0; j <= s.radialSegments; ++j) {
                const int k = i * stride + j;
                const Vector3 offset = mesh.vertices[k] - centre;
                ASSERT_NEAR(offset.Magnitude(), s.tubeRadius, 1e-5f) << k;
                meshcheck::ExpectNear(mesh.normals[k], offset / s.tubeRadius, 1e-4f);
                EXPECT_FLOAT_EQ(mesh.uv[k].y, static_cast<float>(j) / s.radialSegments);
                EXPECT_FLOAT_EQ(mesh.uv[k].x, static_cast<float>(i) / s.tubularSegments);
            }
        }
        meshcheck::ExpectSmoothNormalsAgree(mesh);
        const float zLimit = s.radius / 2 + s.tubeRadius;
        EXPECT_GE(mesh.GetBounds().Min().z, -zLimit - 1e-5f);
        EXPECT_LE(mesh.GetBounds().Max().z, zLimit + 1e-5f);
    }
}

TEST(TorusKnotGenerate, DefaultKnotStartsInsideTheCurveAtPlusX) {
    const engine::Mesh mesh = TorusKnotGenerate({});
    meshcheck::ExpectNear(mesh.vertices[0], {0.600005f, -0.00105f, -0.000525f}, 2e-6f);
    meshcheck::ExpectNear(mesh.normals[0], {-0.99997f, -0.0070f, -0.0035f}, 1e-4f);
    const std::vector<uint32_t> first(mesh.triangles.begin(), mesh.triangles.begin() + 6);
    EXPECT_EQ(first, (std::vector<uint32_t>{0, 13, 1, 13, 14, 1}));
}

}  // namespace
