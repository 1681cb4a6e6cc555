// The icosphere: 20 * 4^d triangles of unshared vertices, closed once welded, every vertex on the sphere
// with a radial normal, and the level kept within 0..5.

#include <gtest/gtest.h>

#include <cmath>

#include "MeshChecks.h"
#include "procedural/IcoSphereSettings.h"

namespace {

using engine::Vector3;
using procedural::icoSphereGenerate;

// Checks the icosphere builder against figures that follow from splitting each of twenty faces
// into four per level. A table of levels covers counts, closedness, volume and normals, including
// detail values outside the allowed range. Separate tests pin the first face's corner order,
// recompute the texture mapping in double precision, and call the level function directly, where
// the cap does not apply.
TEST(icoSphereGenerate, EachLevelQuadruplesTheTrianglesOfAClosedSphere) {
    struct LevelCase {
        int details;
        int level;  // the level built
        float radius;
        double volume;  // 0: not checked
    };
    const LevelCase cases[] = {
        {0, 0, 0.5f, 0.3170188}, {1, 1, 0.5f, 0}, {2, 2, 0.5f, 0.505876},   {3, 3, 2, 0},
        {5, 5, 0.5f, 0},         {6, 5, 0.5f, 0}, {-2, 0, 0.5f, 0.3170188},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "details " << c.details);
        const engine::Mesh mesh = icoSphereGenerate({.radius = c.radius, .details = c.details});
        meshcheck::ExpectWellFormed(mesh);
        // Shifting by twice the level gives 4 to that power: level 2 has 20 * 16 = 320 triangles
        // and 960 vertices.
        const int triangles = 20 * (1 << (2 * c.level));
        EXPECT_EQ(mesh.TriangleCount(), triangles);
        EXPECT_EQ(mesh.VertexCount(), 3 * triangles);
        // Unshared vertices stand in triangle order, so each index equals its own position in the
        // list.
        for (int i = 0; i < 3 * triangles; ++i) ASSERT_EQ(mesh.triangles[i], static_cast<uint32_t>(i));
        const meshcheck::EdgeReport edges = meshcheck::CheckEdges(mesh);
        EXPECT_TRUE(edges.Closed());
        // Euler's formula for a closed triangle surface gives half the triangles plus two: 320 / 2
        // + 2 = 162 at level 2.
        EXPECT_EQ(edges.weldedVertices, 10 * (1 << (2 * c.level)) + 2);
        if (c.volume > 0) {
            EXPECT_NEAR(meshcheck::SignedVolume(mesh), c.volume, 1e-4 * c.volume);
        }
        // The sphere is centred on the origin, so that one point serves as the inside for each
        // face.
        EXPECT_EQ(meshcheck::InwardFaces(mesh, [](const Vector3&) { return Vector3::zero; }), 0);
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            ASSERT_NEAR(mesh.vertices[i].Magnitude(), c.radius, 1e-5f * c.radius) << i;
            meshcheck::ExpectNear(mesh.normals[i], mesh.vertices[i] / c.radius, 1e-5f);
        }
        meshcheck::ExpectSmoothNormalsAgree(mesh);
        meshcheck::ExpectUvWithin(mesh, 0, 1, 0, 1);
    }
}

TEST(icoSphereGenerate, FirstTriangleIsTheFirstBaseFaceWoundOutward) {
    const engine::Mesh mesh = icoSphereGenerate({.details = 0});
    // The golden ratio: the base corners used below are permutations of (±1, 0, t), scaled to the
    // default radius of 0.5.
    const float t = 1.618034f;
    // Base face (0, 1, 4) comes out as (V1, V4, V0).
    meshcheck::ExpectNear(mesh.vertices[0], Vector3{1, 0, t}.Normalized() * 0.5f, 1e-6f);
    meshcheck::ExpectNear(mesh.vertices[1], Vector3{0, t, 1}.Normalized() * 0.5f, 1e-6f);
    meshcheck::ExpectNear(mesh.vertices[2], Vector3{-1, 0, t}.Normalized() * 0.5f, 1e-6f);
}

TEST(icoSphereGenerate, TextureCoordinatesAreTheSphericalMapping) {
    const engine::Mesh mesh = icoSphereGenerate({.details = 1});
    const double pi = 3.14159265358979;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3& p = mesh.vertices[i];
        const double u = std::atan2(p.z, -p.x) / (2 * pi) + 0.5;
        // The top pole gives atan2(-r, 0) = -pi/2 and so v = 1; the bottom pole gives v = 0.
        const double v = 1 - (std::atan2(-p.y, std::hypot(p.x, p.z)) / pi + 0.5);
        EXPECT_NEAR(mesh.uv[i].x, u, 1e-6) << i;
        EXPECT_NEAR(mesh.uv[i].y, v, 1e-6) << i;
    }
}

TEST(IcoSphereAtLevel, GoesPastTheComponentCap) {
    // Twenty faces times 4^6 are 81920, whereas details = 6 through the settings stops at level 5
    // with 20480.
    const engine::Mesh mesh = procedural::IcoSphereAtLevel(1, 6, false);
    EXPECT_EQ(mesh.TriangleCount(), 81920);
    EXPECT_EQ(mesh.VertexCount(), 3 * 81920);
}

}  // namespace
