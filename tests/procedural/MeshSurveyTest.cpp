// The survey a tool runs before writing a mesh: closedness, area and volume agree with independent sums
// for every default shape, points within float rounding are one point at any scale, a thin but real
// shape keeps its triangles, --clean's drop removes exactly the zero-area triangles, and meshes beyond
// float range are caught.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MeshChecks.h"
#include "procedural/BoxSettings.h"
#include "procedural/ConeSettings.h"
#include "procedural/GeneratorCatalog.h"
#include "procedural/MeshSurvey.h"
#include "procedural/TorusSettings.h"

namespace {

using engine::Mesh;
using engine::Vector3;

// A closed tetrahedron, winding outward; the last corner is given twice, as a seam would, so the second
// copy can be moved a little away from the first.
Mesh Tetrahedron(float scale, float seamOffset) {
    Mesh m("Tetrahedron");
    m.vertices = {Vector3(0, 0, 0) * scale, Vector3(1, 0, 0) * scale, Vector3(0, 1, 0) * scale,
                  Vector3(0, 0, 1) * scale, Vector3(0, 0, 1) * scale + Vector3(seamOffset, 0, 0)};
    m.triangles = {0, 2, 1, 0, 1, 3, 0, 4, 2, 1, 2, 4};
    return m;
}

TEST(MeshSurvey, AgreesWithIndependentSumsForEveryDefaultShape) {
    for (const procedural::GeneratorInfo& g : procedural::GeneratorCatalog::All()) {
        SCOPED_TRACE(g.name);
        const Mesh mesh = g.build(g.Defaults());
        const procedural::MeshSurvey survey = procedural::SurveyMesh(mesh);
        // The knot's tube ends meet only roughly: its last ring is its first turned by a fraction of a step.
        EXPECT_EQ(survey.closed, g.name != "torusknot") << survey.openEdges;
        EXPECT_NEAR(survey.area, meshcheck::Area(mesh), 1e-9 * survey.area);
        if (survey.closed) {
            EXPECT_GT(survey.volume, 0);
            EXPECT_NEAR(survey.volume, meshcheck::SignedVolume(mesh), 1e-6 * survey.volume);
        }
        EXPECT_EQ(survey.zeroAreaTriangles, meshcheck::DegenerateTriangles(mesh));
    }
    const procedural::MeshSurvey box = procedural::SurveyMesh(procedural::BoxGenerate({}));
    EXPECT_EQ(box.area, 6);
    EXPECT_EQ(box.volume, 1);
}

TEST(MeshSurvey, PointsWithinFloatRoundingAreOnePointAtAnyScale) {
    for (const float scale : {1e-6f, 1.0f, 1e6f}) {
        SCOPED_TRACE(scale);
        const float step = std::nextafter(scale, 2 * scale) - scale;  // one float step at the seam
        const procedural::MeshSurvey seam = procedural::SurveyMesh(Tetrahedron(scale, 2 * step));
        EXPECT_TRUE(seam.closed);
        EXPECT_NEAR(seam.volume, std::pow(double(scale), 3) / 6, 1e-5 * std::pow(double(scale), 3));
        const procedural::MeshSurvey gap = procedural::SurveyMesh(Tetrahedron(scale, 1e-3f * scale));
        EXPECT_FALSE(gap.closed);
        EXPECT_EQ(gap.openEdges, 4);  // the two faces at the moved copy no longer meet the other two
        EXPECT_EQ(gap.zeroAreaTriangles, 0);
    }
}

TEST(MeshSurvey, AThinButRealShapeKeepsEveryTriangle) {
    // Precision is judged per axis: a plate 1000 long and 0.0001 thick is a box, not a flat sheet.
    const Mesh plate = procedural::BoxGenerate({.width = 1000, .height = 0.0001f});
    const procedural::MeshSurvey survey = procedural::SurveyMesh(plate);
    EXPECT_EQ(survey.zeroAreaTriangles, 0);
    EXPECT_TRUE(survey.closed);
    EXPECT_EQ(procedural::WithoutZeroAreaTriangles(plate).triangles, plate.triangles);
}

TEST(MeshSurvey, CleaningDropsExactlyTheZeroAreaTrianglesAndTheVerticesOnlyTheyUse) {
    for (const Mesh& mesh : {procedural::ConeGenerate({}), procedural::ConeGenerate({.flatShading = true}),
                             procedural::TorusGenerate({})}) {
        SCOPED_TRACE(mesh.name);
        const procedural::MeshSurvey before = procedural::SurveyMesh(mesh);
        const Mesh clean = procedural::WithoutZeroAreaTriangles(mesh);
        meshcheck::ExpectWellFormed(clean);
        EXPECT_EQ(clean.name, mesh.name);
        EXPECT_EQ(clean.TriangleCount(), mesh.TriangleCount() - before.zeroAreaTriangles);
        EXPECT_EQ(meshcheck::DegenerateTriangles(clean), 0);
        std::vector<bool> used(clean.vertices.size());
        for (const uint32_t i : clean.triangles) used[i] = true;
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
        // The kept triangles are the others, in order, with the same corners.
        std::size_t k = 0;
        for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
            const Vector3 &a = mesh.vertices[mesh.triangles[t]], &b = mesh.vertices[mesh.triangles[t + 1]],
                          &c = mesh.vertices[mesh.triangles[t + 2]];
            if (Vector3::Cross(b - a, c - a) == Vector3::zero) continue;
            ASSERT_LT(k + 2, clean.triangles.size());
            for (int corner = 0; corner < 3; ++corner) {
                const uint32_t from = mesh.triangles[t + static_cast<std::size_t>(corner)];
                const uint32_t to = clean.triangles[k + static_cast<std::size_t>(corner)];
                ASSERT_EQ(clean.vertices[to], mesh.vertices[from]);
                ASSERT_EQ(clean.normals[to], mesh.normals[from]);
                ASSERT_EQ(clean.uv[to], mesh.uv[from]);
            }
            k += 3;
        }
        EXPECT_EQ(k, clean.triangles.size());
        const procedural::MeshSurvey after = procedural::SurveyMesh(clean);
        EXPECT_EQ(after.closed, before.closed);
        EXPECT_NEAR(after.area, before.area, 1e-12 * before.area);
    }
}

TEST(MeshSurvey, MeshesBeyondFloatRangeDoNotFit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        std::function<void(Mesh&)> change;
        bool fits;
    } cases[] = {
        {"as built", [](Mesh&) {}, true},
        {"an inf position", [&](Mesh& m) { m.vertices[3].y = inf; }, false},
        {"a nan normal", [&](Mesh& m) { m.normals[0].z = nan; }, false},
        {"a nan uv", [&](Mesh& m) { m.uv[5].x = nan; }, false},
        {"an inf colour",
         [&](Mesh& m) {
             m.colors.assign(m.vertices.size(), {inf, 0, 0, 1});
         },
         false},
        {"1e9 wide", [](Mesh& m) { m.vertices[0].x = -0.5e9f, m.vertices[1].x = 0.5e9f; }, true},
        {"2e9 wide, whose normals overflow", [](Mesh& m) { m.vertices[0].x = -1e9f, m.vertices[1].x = 1e9f; },
         false},
    };
    for (const auto& c : cases) {
        Mesh mesh = procedural::BoxGenerate({});
        c.change(mesh);
        EXPECT_EQ(procedural::FitsInFloats(mesh), c.fits) << c.what;
    }
}

}  // namespace
