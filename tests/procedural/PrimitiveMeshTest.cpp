// What the builders share. Flat shading for every generator that offers it, built through the catalog with
// default settings and a few variants: V = 3T, triangles 0, 1, 2, ..., positions and uvs expanded from the
// smooth mesh, normals the face normals, and no zero normal anywhere (degenerate triangles borrow their
// neighbours'). The face-normal rule, and the guard against meshes too large for 32-bit indices.

#include <gtest/gtest.h>

#include "MeshChecks.h"
#include "engine/core/Debug.h"
#include "procedural/BoxSettings.h"
#include "procedural/StairsSettings.h"
#include "procedural/GeneratorCatalog.h"
#include "procedural/PrimitiveMesh.h"

namespace {

using procedural::GeneratorCatalog;
using procedural::GeneratorInfo;

struct Variant {
    const char* generator;
    const char* setting;  // nullptr: defaults only
    double value;
};

TEST(FlatShading, EveryTriangleGetsItsOwnVerticesAndFaceNormal) {
    const Variant variants[] = {
        {"box", nullptr, 0},
        {"box", "widthSegments", 3},
        {"chair", nullptr, 0},
        {"table", nullptr, 0},
        {"stairs", nullptr, 0},
        {"cylinder", nullptr, 0},
        {"cylinder", "radiusTop", 0.3},
        {"cone", nullptr, 0},
        {"cone", "openEnded", 1},
        {"sphere", nullptr, 0},
        {"sphere", "thetaLength", 0.5},
        {"icosphere", nullptr, 0},
        {"torus", nullptr, 0},
        {"torusknot", nullptr, 0},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(testing::Message() << v.generator << " " << (v.setting ? v.setting : "defaults"));
        const GeneratorInfo* g = GeneratorCatalog::Find(v.generator);
        ASSERT_NE(g, nullptr);
        std::vector<double> values = g->Defaults();
        if (v.setting) values[g->IndexOf(v.setting)] = v.value;
        const engine::Mesh smooth = g->build(values);
        values[g->IndexOf("flatShading")] = 1;
        const engine::Mesh flat = g->build(values);
        meshcheck::ExpectWellFormed(flat);
        const bool boxes =
            std::string_view(v.generator) == "box" || std::string_view(v.generator) == "chair" ||
            std::string_view(v.generator) == "table" || std::string_view(v.generator) == "stairs";
        if (boxes) {
            // Box faces share no vertex, so recomputed normals are the face axes again.
            EXPECT_EQ(flat.vertices, smooth.vertices);
            EXPECT_EQ(flat.triangles, smooth.triangles);
            ASSERT_EQ(flat.normals.size(), smooth.normals.size());
            for (std::size_t i = 0; i < flat.normals.size(); ++i)
                EXPECT_EQ(flat.normals[i] + engine::Vector3::zero, smooth.normals[i] + engine::Vector3::zero)
                    << i;
        } else {
            meshcheck::ExpectFlatVersionOf(flat, smooth);
        }
        for (std::size_t i = 0; i < flat.normals.size(); ++i)
            ASSERT_NEAR(flat.normals[i].Magnitude(), 1.0f, 1e-5f) << "vertex " << i;
    }
}

TEST(FlatShading, ADegenerateTriangleWithNoNeighbourKeepsAZeroNormal) {
    engine::Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    mesh.uv = {{0, 0}, {1, 0}, {2, 0}};
    mesh.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    mesh.triangles = {0, 1, 2};
    procedural::ApplyFlatShading(mesh);
    EXPECT_EQ(mesh.normals, (std::vector<engine::Vector3>(3, engine::Vector3::zero)));
}

TEST(GetNormal, IsTheUnitCrossProductOrZeroForATinyTriangle) {
    using engine::Vector3;
    EXPECT_EQ(procedural::GetNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), Vector3(0, 0, 1));
    EXPECT_EQ(procedural::GetNormal({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), Vector3(0, 0, -1));
    // |cross| = 1e-6 is under the 1e-5 cut-off.
    EXPECT_EQ(procedural::GetNormal({0, 0, 0}, {1e-3f, 0, 0}, {0, 1e-3f, 0}), Vector3::zero);
}

TEST(IndexRangeGuard, MeshesBeyondThirtyTwoBitIndicesAreRefusedWithAnError) {
    engine::LogCapture log;
    const engine::Mesh box =
        procedural::BoxGenerate({.widthSegments = 40000, .heightSegments = 40000, .depthSegments = 40000});
    EXPECT_EQ(box.VertexCount(), 0);
    EXPECT_TRUE(log.Contains("Box: too many vertices for one mesh"));
    const engine::Mesh stairs = procedural::StairsGenerate({.width = 25, .stepWidth = 1e-9f});
    EXPECT_EQ(stairs.VertexCount(), 0);
    EXPECT_TRUE(log.Contains("Stairs: too many vertices for one mesh"));
}

}  // namespace
