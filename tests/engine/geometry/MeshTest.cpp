// Mesh data rules: triangles are checked when set, bounds follow the positions, sub-meshes are ranges of
// the triangle list, normals are area-weighted, and merging places parts by their matrices.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/geometry/Mesh.h"

namespace engine {
namespace {

Mesh Quad() {
    Mesh m("quad");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    return m;
}

TEST(MeshTest, SetTrianglesRefusesBrokenListsAndKeepsTheOldOne) {
    struct Case {
        const char* name;
        std::vector<uint32_t> indices;
        int normals;  // normals to set first (-1: none)
        bool accepted;
        const char* error;
    };
    const Case cases[] = {
        {"two triangles", {0, 1, 2, 0, 2, 3}, -1, true, nullptr},
        {"normals matching", {0, 1, 2}, 4, true, nullptr},
        {"not a multiple of three", {0, 1, 2, 3}, -1, false, "not a multiple of three"},
        {"index past the end", {0, 1, 4}, -1, false, "index is out of range"},
        {"normals shorter than positions", {0, 1, 2}, 3, false, "differs in length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = Quad();
        ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
        if (c.normals >= 0) m.SetNormals(std::vector<Vector3>(c.normals, Vector3::back));
        LogCapture log;
        EXPECT_EQ(m.SetTriangles(c.indices), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(m.triangles, c.indices);
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_EQ(m.triangles, (std::vector<uint32_t>{0, 1, 2}));
            EXPECT_TRUE(log.Contains(c.error));
        }
    }
}

TEST(MeshTest, IsValidNamesTheFirstProblem) {
    struct Case {
        const char* name;
        void (*breakIt)(Mesh&);
        const char* why;  // null: valid
    } cases[] = {
        {"whole", [](Mesh&) {}, nullptr},
        {"partial triangle", [](Mesh& m) { m.triangles.pop_back(); },
         "the index count is not a multiple of three"},
        {"index past the end", [](Mesh& m) { m.triangles[1] = 4; }, "an index is out of range"},
        {"short normals", [](Mesh& m) { m.normals.pop_back(); },
         "a per-vertex array differs in length from the positions"},
        {"long uvs", [](Mesh& m) { m.uv.resize(5); },
         "a per-vertex array differs in length from the positions"},
        {"not a number", [](Mesh& m) { m.vertices[2].y = std::numeric_limits<float>::quiet_NaN(); },
         "a vertex is not a finite number"},
        {"infinite", [](Mesh& m) { m.vertices[0].x = INFINITY; }, "a vertex is not a finite number"},
    };
    for (const Case& c : cases) {
        Mesh m = Quad();
        m.SetTriangles({0, 1, 2, 0, 2, 3});
        m.RecalculateNormals();
        c.breakIt(m);
        std::string why = "untouched";
        EXPECT_EQ(m.IsValid(&why), c.why == nullptr) << c.name;
        EXPECT_EQ(why, c.why ? c.why : "untouched") << c.name;
        EXPECT_EQ(m.IsValid(), c.why == nullptr) << c.name;
    }
}

TEST(MeshTest, HalfBuiltMeshesAreAcceptedUntilTrianglesAreSet) {
    // Generators set positions, then uvs, then normals, then triangles; flat shading replaces all four with
    // longer lists in the same order.
    Mesh m = Quad();
    ASSERT_TRUE(m.SetTriangles({0, 1, 2, 0, 2, 3}));
    m.SetVertices(std::vector<Vector3>(6, Vector3::one));  // longer than the old uvs, normals and indices
    m.SetUVs(std::vector<Vector2>(6));
    m.SetNormals(std::vector<Vector3>(6, Vector3::up));
    EXPECT_TRUE(m.SetTriangles({0, 1, 2, 3, 4, 5}));
}

TEST(MeshTest, BoundsFollowThePositionsHoweverTheyAreSet) {
    Mesh m = Quad();
    EXPECT_EQ(m.GetBounds().Min(), Vector3(0, 0, 0));
    EXPECT_EQ(m.GetBounds().Max(), Vector3(1, 1, 0));

    // Replaced directly, as a generator filling the public arrays does.
    m.vertices = {{-2, 0, 0}, {2, 3, 1}};
    EXPECT_EQ(m.GetBounds().Min(), Vector3(-2, 0, 0));
    EXPECT_EQ(m.GetBounds().Max(), Vector3(2, 3, 1));

    // Edited in place and announced.
    m.vertices[1] = {4, 4, 4};
    m.MarkChanged();
    EXPECT_EQ(m.GetBounds().Max(), Vector3(4, 4, 4));

    m.Clear();
    EXPECT_EQ(m.GetBounds().Size(), Vector3::zero);
}

TEST(MeshTest, SubMeshesAreRangesOfTheTriangleList) {
    Mesh m = Quad();
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    EXPECT_EQ(m.SubMeshCount(), 1);
    m.SetSubMeshCount(3);
    ASSERT_EQ(m.SubMeshCount(), 3);
    EXPECT_TRUE(m.SetTriangles({0, 2, 3}, 2));
    EXPECT_TRUE(m.SetTriangles({1, 2, 3, 3, 2, 1}, 1));
    EXPECT_EQ(m.GetTriangles(0), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(m.GetTriangles(1), (std::vector<uint32_t>{1, 2, 3, 3, 2, 1}));
    EXPECT_EQ(m.GetTriangles(2), (std::vector<uint32_t>{0, 2, 3}));
    EXPECT_EQ(m.triangles.size(), 12u);
    EXPECT_EQ(m.GetSubMesh(2).indexStart, 9u);

    {
        LogCapture log;
        EXPECT_FALSE(m.SetTriangles({0, 1, 2}, 3));
        EXPECT_TRUE(log.Contains("no such sub-mesh"));
    }
    EXPECT_TRUE(m.GetTriangles(7).empty());

    // Shrinking drops the later sub-meshes' triangles.
    m.SetSubMeshCount(2);
    EXPECT_EQ(m.triangles.size(), 9u);
    // A list cut short directly never yields a range past its end.
    m.triangles.resize(4);
    EXPECT_EQ(m.GetSubMesh(1).indexStart + m.GetSubMesh(1).indexCount, 4u);
}

TEST(MeshTest, RecalculatedNormalsWeighFacesByArea) {
    // Vertex 0 is shared by a large triangle facing -z and a small one facing +x.
    Mesh m("corner");
    m.SetVertices({{0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {0, 0, 1}, {0, 1, 0}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2, 0, 4, 3}));
    m.RecalculateNormals();
    // (b-a)x(c-a): 16 along -z and 1 along +x before normalising.
    const Vector3 expected = Vector3(1, 0, -16).Normalized();
    EXPECT_NEAR(m.normals[0].x, expected.x, 1e-6f);
    EXPECT_NEAR(m.normals[0].z, expected.z, 1e-6f);
    EXPECT_EQ(m.normals[1], Vector3(0, 0, -1));
    EXPECT_EQ(m.normals[3], Vector3(1, 0, 0));
}

TEST(MeshTest, CombineMeshesPlacesPartsInOrderAsOneSubMesh) {
    auto part = std::make_shared<Mesh>(Quad());
    ASSERT_TRUE(part->SetTriangles({0, 1, 2, 0, 2, 3}));
    part->SetNormals(std::vector<Vector3>(4, Vector3::back));
    part->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});

    Mesh merged;
    merged.CombineMeshes({{part, Matrix4x4::identity},
                          {part, Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2})}});
    ASSERT_EQ(merged.VertexCount(), 8);
    ASSERT_EQ(merged.triangles.size(), 12u);
    EXPECT_EQ(merged.triangles[6], 4u);
    EXPECT_EQ(merged.SubMeshCount(), 1);
    // The second part: scaled by two, turned a quarter to the right, moved to x = 10.
    EXPECT_NEAR(merged.vertices[5].x, 10.0f, 1e-5f);
    EXPECT_NEAR(merged.vertices[5].z, -2.0f, 1e-5f);
    // Normals are turned and stay unit length; uvs are copied.
    EXPECT_NEAR(merged.normals[4].x, -1.0f, 1e-5f);
    EXPECT_NEAR(merged.normals[4].Magnitude(), 1.0f, 1e-5f);
    EXPECT_EQ(merged.uv[6], Vector2(1, 1));
    EXPECT_EQ(merged.GetBounds().Max().x, 10.0f);

    // A part with a dangling index loses only that triangle.
    auto broken = std::make_shared<Mesh>(Quad());
    broken->triangles = {0, 1, 9, 0, 2, 3};
    merged.CombineMeshes({{broken, Matrix4x4::identity}});
    EXPECT_EQ(merged.triangles, (std::vector<uint32_t>{0, 2, 3}));
}

}  // namespace
}  // namespace engine
