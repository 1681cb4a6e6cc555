// The UV sphere: counts with the pole rows left out, closedness, volume and area of the polygonal
// sphere, positions on the sphere, the documented first vertex, uv offsets and trims. A sweep past the
// bottom pole is clamped there instead of folding the surface back over itself.

#include <gtest/gtest.h>

#include <cmath>

#include "MeshChecks.h"
#include "procedural/SphereSettings.h"

namespace {

using engine::Vector3;
using procedural::SphereGenerate;
using procedural::SphereSettings;

// Builds spheres from settings and compares the meshes with values worked out by hand. The table
// drives one loop of shared checks, and the later tests look closely at the poles, where rows
// shrink to a point. Angles count in half-turns, so thetaLength 0.5 spans pole to equator. A
// closed pole leaves out one triangle per width segment: the default 32 by 16 grid gives 2 * 32 *
// 16 - 2 * 32 = 960, one open end gives 992 and two give 1024.
struct SphereCase {
    const char* name;
    SphereSettings settings;
    int triangles;
    bool closed;
    // An open rim of 32 segments adds 32 edges. The half turn in phi also gives 32, from two
    // meridians of 16 edges each.
    int boundaryEdges;
    float yMin, yMax;
};

TEST(SphereGenerate, CountsClosednessAndTrimsFollowTheRows) {
    const SphereCase cases[] = {
        {"default", {}, 960, true, 0, -0.5f, 0.5f},
        {"upper hemisphere", {.thetaLength = 0.5f}, 992, false, 32, 0, 0.5f},
        {"lower hemisphere", {.thetaStart = 0.5f, .thetaLength = 0.5f}, 992, false, 32, -0.5f, 0},
        {"half turn in phi", {.phiLength = 1}, 960, false, 32, -0.5f, 0.5f},
        {"band", {.thetaStart = 0.25f, .thetaLength = 0.5f}, 1024, false, 64, -0.3535534f, 0.3535534f},
        // A sweep of 1.5 half-turns from the equator stops at the bottom pole.
        {"sweep past the pole", {.thetaStart = 0.5f, .thetaLength = 1}, 992, false, 32, -0.5f, 0},
        {"coarse", {.radius = 2, .widthSegments = 3, .heightSegments = 2}, 6, true, 0, -2, 2},
    };
    for (const SphereCase& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Mesh mesh = SphereGenerate(c.settings);
        meshcheck::ExpectWellFormed(mesh);
        const int ws = c.settings.widthSegments, hs = c.settings.heightSegments;
        // Pole rows and the seam column keep all their vertices, so this count ignores the
        // left-out triangles: 33 * 17 = 561 by default.
        EXPECT_EQ(mesh.VertexCount(), (ws + 1) * (hs + 1));
        EXPECT_EQ(mesh.TriangleCount(), c.triangles);
        const meshcheck::EdgeReport edges = meshcheck::CheckEdges(mesh);
        EXPECT_EQ(edges.surplusEdges, 0) << "folded or doubled";
        EXPECT_EQ(edges.Closed(), c.closed);
        EXPECT_EQ(edges.boundaryEdges, c.boundaryEdges);
        EXPECT_EQ(meshcheck::InwardFaces(mesh, [](const Vector3&) { return Vector3::zero; }), 0);
        EXPECT_NEAR(mesh.GetBounds().Min().y, c.yMin, 1e-5f);
        EXPECT_NEAR(mesh.GetBounds().Max().y, c.yMax, 1e-5f);
        const float r = c.settings.radius;
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            // The tolerance scales with the radius. A failed ASSERT leaves the whole test, so
            // later cases don't run.
            ASSERT_NEAR(mesh.vertices[i].Magnitude(), r, 1e-5f * r) << i;
            meshcheck::ExpectNear(mesh.normals[i], mesh.vertices[i] / r, 1e-5f);
        }
        meshcheck::ExpectSmoothNormalsAgree(mesh);
        // Pole rows are shifted by half a segment in u, which is why the range is wider than 0 to
        // 1.
        meshcheck::ExpectUvWithin(mesh, -0.5f / ws, 1 + 0.5f / ws, 0, 1);
    }
}

TEST(SphereGenerate, DefaultSphereHasTheDocumentedStartVolumeAndArea) {
    const engine::Mesh mesh = SphereGenerate({});
    EXPECT_EQ(mesh.VertexCount(), 561);
    // Merging by position leaves 15 inner rows of 32 points, since the seam column coincides with
    // the first, plus one point per pole.
    EXPECT_EQ(meshcheck::CheckEdges(mesh).weldedVertices, 15 * 32 + 2);
    meshcheck::ExpectNear(mesh.vertices[0], {0, 0.5f, 0}, 1e-7f);
    EXPECT_FLOAT_EQ(mesh.uv[0].x, 1.0f / 64);
    EXPECT_FLOAT_EQ(mesh.uv[0].y, 1.0f);
    const std::vector<uint32_t> first(mesh.triangles.begin(), mesh.triangles.begin() + 6);
    // A row holds 33 vertices, so 33 lies directly below 0. The top row gives one triangle per
    // segment, which is why the second one already starts at vertex 1.
    EXPECT_EQ(first, (std::vector<uint32_t>{0, 33, 34, 1, 34, 35}));
    // The flat faces cut inside the true sphere, whose volume is about 0.523599 and area about
    // 3.141593; the tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(meshcheck::SignedVolume(mesh), 0.515243, 1e-4 * 0.515243);
    EXPECT_NEAR(meshcheck::Area(mesh), 3.116424, 1e-4 * 3.116424);
}

TEST(SphereGenerate, StartPastTheBottomPoleCollapsesToThePoleWithoutNaN) {
    const engine::Mesh mesh = SphereGenerate({.thetaStart = 1.5f, .thetaLength = 0.5f});
    meshcheck::ExpectWellFormed(mesh);
    // Comparing the two counts fixes no number of triangles, only that none of them has area.
    EXPECT_EQ(mesh.TriangleCount(), meshcheck::DegenerateTriangles(mesh));
    for (const Vector3& p : mesh.vertices) meshcheck::ExpectNear(p, {0, -0.5f, 0});
}

TEST(SphereGenerate, NoTriangleTouchesAClosedPoleWithTwoCorners) {
    const engine::Mesh mesh = SphereGenerate({.widthSegments = 7, .heightSegments = 5});
    for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
        int atPole = 0;
        // The comparison adds 0 or 1. The row next to a pole is at 0.5 * cos(36°), about 0.405, so
        // only true pole vertices pass the threshold.
        for (int k = 0; k < 3; ++k) atPole += std::abs(mesh.vertices[mesh.triangles[t + k]].y) > 0.5f - 1e-6f;
        EXPECT_LE(atPole, 1) << "triangle " << t / 3;
    }
    EXPECT_EQ(meshcheck::DegenerateTriangles(mesh), 0);
}

TEST(SphereGenerate, RowTextureOffsetsShiftOnlyRowsAtAClosedPole) {
    struct OffsetCase {
        SphereSettings settings;
        float firstRowOffset, lastRowOffset;
    };
    // Half a segment is 0.0625 here, added at the top pole and subtracted at the bottom. The last
    // case reaches the bottom only through clamping and must still get the shift.
    const OffsetCase cases[] = {
        {{.widthSegments = 8, .heightSegments = 4}, 0.5f / 8, -0.5f / 8},
        {{.widthSegments = 8, .heightSegments = 4, .thetaLength = 0.5f}, 0.5f / 8, 0},
        {{.widthSegments = 8, .heightSegments = 4, .thetaStart = 0.25f, .thetaLength = 0.75f}, 0, -0.5f / 8},
        {{.widthSegments = 8, .heightSegments = 4, .thetaStart = 0.5f, .thetaLength = 1}, 0, -0.5f / 8},
    };
    for (const OffsetCase& c : cases) {
        const engine::Mesh mesh = SphereGenerate(c.settings);
        // A row has 9 vertices, so the last of the 5 rows starts at index 4 * 9 = 36.
        for (int ix = 0; ix <= 8; ++ix) {
            EXPECT_FLOAT_EQ(mesh.uv[ix].x, ix / 8.0f + c.firstRowOffset);
            EXPECT_FLOAT_EQ(mesh.uv[4 * 9 + ix].x, ix / 8.0f + c.lastRowOffset);
            EXPECT_FLOAT_EQ(mesh.uv[4 * 9 + ix].y, 0);
        }
    }
}

}  // namespace
