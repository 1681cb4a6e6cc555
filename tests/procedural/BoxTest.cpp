// The box: counts from the segment formula, closedness after welding, volume and area, the first vertex,
// the index pattern, normals and uvs; segment counts below 1 are built as 1.

#include <gtest/gtest.h>

#include "MeshChecks.h"
#include "procedural/BoxSettings.h"

namespace {

using engine::Vector3;
using procedural::BoxGenerate;
using procedural::BoxSettings;

struct BoxCase {
    const char* name;
    BoxSettings settings;
    int vertices, triangles, welded;
    double area, volume;
};

TEST(BoxGenerate, CountsClosednessVolumeAndAreaMatchGeometry) {
    const BoxCase cases[] = {
        {"default", {}, 24, 12, 8, 6, 1},
        {"2x3x4 with 2x3x4 segments",
         {.width = 2, .height = 3, .depth = 4, .widthSegments = 2, .heightSegments = 3, .depthSegments = 4},
         94,
         104,
         54,
         52,
         24},
        {"2x1x1", {.width = 2}, 24, 12, 8, 10, 2},
        {"flat 1x5x1 segments",
         {.flatShading = true, .heightSegments = 5},
         2 * (12 + 4 + 12),
         4 * (5 + 1 + 5),
         2 * (5 + 1 + 5) + 2,
         6,
         1},
        // Counts below 1 would divide by zero: they are built as 1.
        {"zero segments", {.widthSegments = 0, .heightSegments = 0, .depthSegments = 0}, 24, 12, 8, 6, 1},
        {"negative segments",
         {.widthSegments = -4, .heightSegments = 2, .depthSegments = -1},
         2 * (6 + 4 + 6),
         4 * (2 + 1 + 2),
         2 * (2 + 1 + 2) + 2,
         6,
         1},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Mesh mesh = BoxGenerate(c.settings);
        meshcheck::ExpectWellFormed(mesh);
        EXPECT_EQ(mesh.VertexCount(), c.vertices);
        EXPECT_EQ(mesh.TriangleCount(), c.triangles);
        const meshcheck::EdgeReport edges = meshcheck::CheckEdges(mesh);
        EXPECT_TRUE(edges.Closed()) << edges.boundaryEdges << " open, " << edges.surplusEdges << " doubled";
        EXPECT_EQ(edges.weldedVertices, c.welded);
        EXPECT_NEAR(meshcheck::Area(mesh), c.area, 1e-4 * c.area);
        EXPECT_NEAR(meshcheck::SignedVolume(mesh), c.volume, 1e-4 * c.volume);
        EXPECT_EQ(meshcheck::InwardFaces(mesh, [](const Vector3&) { return Vector3::zero; }), 0);
        const Vector3 half{c.settings.width / 2, c.settings.height / 2, c.settings.depth / 2};
        meshcheck::ExpectNear(mesh.GetBounds().Min(), -half);
        meshcheck::ExpectNear(mesh.GetBounds().Max(), half);
    }
}

TEST(BoxGenerate, DefaultBoxStartsWithThePlusXFaceInTheDocumentedOrder) {
    const engine::Mesh mesh = BoxGenerate({});
    EXPECT_EQ(mesh.vertices[0], Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(mesh.normals[0], Vector3(1, 0, 0));
    EXPECT_EQ(mesh.uv[0], engine::Vector2(0, 0));
    // Each face is a 2x2 grid: (a, b, d), (b, c, d) with a = base, b = base + 2, c = base + 3, d = base + 1.
    std::vector<uint32_t> expected;
    for (uint32_t base = 0; base < 24; base += 4)
        expected.insert(expected.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
    EXPECT_EQ(mesh.triangles, expected);
    for (const Vector3& v : mesh.vertices) {
        EXPECT_EQ(std::abs(v.x), 0.5f);
        EXPECT_EQ(std::abs(v.y), 0.5f);
        EXPECT_EQ(std::abs(v.z), 0.5f);
    }
}

TEST(BoxGenerate, NormalsAreTheFaceAxesWithOrWithoutFlatShading) {
    const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "smooth");
        const BoxSettings settings{
            .flatShading = flat, .widthSegments = 2, .heightSegments = 3, .depthSegments = 4};
        const engine::Mesh mesh = BoxGenerate(settings);
        // Faces in order +x, -x, +y, -y, +z, -z, each (gridX + 1)(gridY + 1) vertices.
        const int sizes[] = {5 * 4, 5 * 4, 3 * 5, 3 * 5, 3 * 4, 3 * 4};
        int vertex = 0;
        for (int face = 0; face < 6; ++face) {
            for (int i = 0; i < sizes[face]; ++i, ++vertex) {
                const Vector3& n = mesh.normals[vertex];
                EXPECT_EQ(n + Vector3::zero, axes[face]) << "vertex " << vertex;  // + 0 folds -0 into 0
                // Each vertex sits on its face's plane.
                EXPECT_FLOAT_EQ(Vector3::Dot(mesh.vertices[vertex], axes[face]), 0.5f);
            }
        }
    }
}

TEST(BoxGenerate, TextureCoordinatesRunInLengthUnitsAcrossEachFace) {
    const engine::Mesh mesh = BoxGenerate({.width = 2});
    // The +y face is the third: vertices 8..11, width (x) by depth (z).
    float uMax = 0, vMax = 0;
    for (int i = 8; i < 12; ++i) {
        EXPECT_GE(mesh.uv[i].x, 0);
        EXPECT_GE(mesh.uv[i].y, 0);
        uMax = std::max(uMax, mesh.uv[i].x);
        vMax = std::max(vMax, mesh.uv[i].y);
    }
    EXPECT_EQ(uMax, 2.0f);
    EXPECT_EQ(vMax, 1.0f);
    EXPECT_EQ(mesh.uv[8], engine::Vector2(0, 0));
    EXPECT_EQ(mesh.uv[11], engine::Vector2(2, 1));
}

}  // namespace
