// The wedge: exact vertex and uv table, closedness, volume and area, and the recomputed normals.

#include <gtest/gtest.h>

#include <cmath>

#include "MeshChecks.h"
#include "procedural/WedgeSettings.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using procedural::WedgeGenerate;
using procedural::WedgeSettings;

// Checks the wedge as a solid: a right triangle in XY, with its right angle at the origin,
// extended along z by the depth. The sizes differ on each axis in the later cases, so swapped
// dimensions would show up in the bounds.
TEST(WedgeGenerate, IsAClosedPrismWithTheAnalyticVolumeAndArea) {
    const WedgeSettings cases[] = {{}, {2, 3, 4}, {0.5f, 7, 0.25f}};
    for (const WedgeSettings& s : cases) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << " x " << s.depth);
        const engine::Mesh mesh = WedgeGenerate(s);
        meshcheck::ExpectWellFormed(mesh);
        // Two triangular ends take 3 vertices each and three rectangles take 6 each, as their two
        // triangles share none. Merged by position, only the 6 corners of the prism remain.
        EXPECT_EQ(mesh.VertexCount(), 24);
        EXPECT_EQ(mesh.TriangleCount(), 8);
        const meshcheck::EdgeReport edges = meshcheck::CheckEdges(mesh);
        EXPECT_TRUE(edges.Closed());
        EXPECT_EQ(edges.weldedVertices, 6);
        const double w = s.width, h = s.height, d = s.depth;
        EXPECT_NEAR(meshcheck::SignedVolume(mesh), w * h * d / 2, 1e-4 * w * h * d);
        // The two ends together make w * h, followed by the bottom, the upright side and the
        // slope. For 2 x 3 x 4 that is 6 + 8 + 12 + 14.4222 = 40.4222.
        const double area = w * h + w * d + h * d + d * std::sqrt(w * w + h * h);
        EXPECT_NEAR(meshcheck::Area(mesh), area, 1e-4 * area);
        // The centroid of the triangle at half depth is inside for any positive size, whereas the
        // middle of the bounding box would lie on the slope.
        const Vector3 inside{s.width / 3, s.height / 3, s.depth / 2};
        EXPECT_EQ(meshcheck::InwardFaces(mesh, [&](const Vector3&) { return inside; }), 0);
        meshcheck::ExpectNear(mesh.GetBounds().Min(), Vector3::zero);
        meshcheck::ExpectNear(mesh.GetBounds().Max(), {s.width, s.height, s.depth});
    }
    EXPECT_NEAR(meshcheck::Area(WedgeGenerate({})), 4.414214, 1e-5);
    EXPECT_NEAR(meshcheck::Area(WedgeGenerate({2, 3, 4})), 40.4222, 1e-3);
}

TEST(WedgeGenerate, FollowsTheVertexAndTextureTable) {
    const float w = 2, h = 3, d = 4;
    const engine::Mesh mesh = WedgeGenerate({w, h, d});
    // In order: the end at z = 0, the end at z = d, then six vertices each for the slope, the side
    // at x = 0 and the bottom.
    const Vector3 positions[24] = {{0, 0, 0}, {w, 0, 0}, {0, h, 0}, {0, 0, d}, {w, 0, d}, {0, h, d},
                                   {w, 0, 0}, {0, h, 0}, {w, 0, d}, {0, h, d}, {0, h, 0}, {w, 0, d},
                                   {0, h, d}, {0, h, 0}, {0, 0, d}, {0, 0, 0}, {0, h, 0}, {0, 0, d},
                                   {0, 0, 0}, {0, 0, d}, {w, 0, 0}, {w, 0, d}, {0, 0, d}, {w, 0, 0}};
    // Texture coordinates are in units of length, not 0 to 1. On the slope v runs from -w at the
    // bottom edge to h at the top, a span of 5 here.
    const Vector2 uvs[24] = {{0, 0},  {w, 0}, {0, h}, {0, 0},  {w, 0}, {0, h}, {0, -w}, {0, h},
                             {d, -w}, {d, h}, {0, h}, {d, -w}, {0, h}, {d, h}, {0, 0},  {d, 0},
                             {d, h},  {0, 0}, {d, w}, {0, w},  {d, 0}, {0, 0}, {0, w},  {d, 0}};
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(mesh.vertices[i], positions[i]) << i;
        EXPECT_EQ(mesh.uv[i], uvs[i]) << i;
    }
    // Each index appears once, so no vertex is shared. Swapped pairs such as 0, 2, 1 set the
    // winding that makes the face point outwards.
    const std::vector<uint32_t> triangles{0,  2,  1,  3,  4,  5,  6,  7,  8,  9,  11, 10,
                                          12, 13, 14, 15, 17, 16, 18, 20, 19, 21, 22, 23};
    EXPECT_EQ(mesh.triangles, triangles);
}

TEST(WedgeGenerate, NormalsAreTheFaceNormals) {
    const float w = 2, h = 3;
    const engine::Mesh mesh = WedgeGenerate({w, h, 4});
    // The slope falls along (w, -h), and (h, w) is perpendicular to it; dividing by this length
    // gives about (0.832, 0.555, 0). The depth plays no part.
    const float slope = std::sqrt(w * w + h * h);
    // The ranges follow one another and cover all 24 vertices, so no normal goes unchecked.
    const struct {
        int first, count;
        Vector3 normal;
    } faces[] = {{0, 3, {0, 0, -1}},
                 {3, 3, {0, 0, 1}},
                 {6, 6, {h / slope, w / slope, 0}},
                 {12, 6, {-1, 0, 0}},
                 {18, 6, {0, -1, 0}}};
    for (const auto& f : faces)
        for (int i = f.first; i < f.first + f.count; ++i)
            meshcheck::ExpectNear(mesh.normals[i], f.normal, 1e-6f);
}

}  // namespace
