// Mesh export: a strict reader gets back exactly the engine's mesh from OBJ, PLY and glTF once the file's
// right-handed axes are turned back, STL holds one outward facet per triangle with z up and stays
// watertight, the winding stays outward in the file's own axes, and file names pick the format.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>

#include "MeshChecks.h"
#include "MeshFileReader.h"
#include "procedural/BoxSettings.h"
#include "procedural/ConeSettings.h"
#include "procedural/MeshExport.h"
#include "procedural/MeshSurvey.h"
#include "procedural/SphereSettings.h"
#include "procedural/TorusSettings.h"
#include "procedural/StairsSettings.h"
#include "procedural/TorusKnotSettings.h"

namespace {

using procedural::MeshFileFormat;

struct ExportCase {
    const char* name;
    engine::Mesh mesh;
};

std::vector<ExportCase> Meshes() {
    std::vector<ExportCase> meshes;
    meshes.push_back({"segmented box", procedural::BoxGenerate({.width = 2, .widthSegments = 3})});
    meshes.push_back({"flat cone", procedural::ConeGenerate({.flatShading = true})});
    meshes.push_back({"torus knot", procedural::TorusKnotGenerate({})});
    meshes.push_back({"empty stairs", procedural::StairsGenerate({.stepWidth = 2})});
    return meshes;
}

void ExpectSameMesh(const engine::Mesh& back, const engine::Mesh& original) {
    EXPECT_EQ(back.vertices, original.vertices);
    EXPECT_EQ(back.normals, original.normals);
    EXPECT_EQ(back.uv, original.uv);
    EXPECT_EQ(back.triangles, original.triangles);
}

TEST(MeshExport, ObjReadsBackAsTheSameMesh) {
    for (const ExportCase& c : Meshes()) {
        SCOPED_TRACE(c.name);
        std::string text;
        procedural::WriteObj(c.mesh, text);
        std::string error;
        const auto file = meshfile::ReadObj(text, &error);
        ASSERT_TRUE(file.has_value()) << error;
        EXPECT_EQ(file->name, c.mesh.name);
        for (const auto& corner : file->corners) {
            ASSERT_EQ(corner.vt, corner.v);
            ASSERT_EQ(corner.vn, corner.v);
        }
        ExpectSameMesh(meshfile::ToEngineMesh(*file), c.mesh);
    }
}

TEST(MeshExport, PlyReadsBackAsTheSameMesh) {
    for (const ExportCase& c : Meshes()) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        procedural::WritePly(c.mesh, bytes);
        std::string error;
        const auto file = meshfile::ReadPly(bytes, &error);
        ASSERT_TRUE(file.has_value()) << error;
        ExpectSameMesh(meshfile::ToEngineMesh(*file), c.mesh);
    }
}

TEST(MeshExport, GltfReadsBackAsTheSameMeshInBothContainers) {
    for (const ExportCase& c : Meshes()) {
        for (const MeshFileFormat format : {MeshFileFormat::Glb, MeshFileFormat::Gltf}) {
            SCOPED_TRACE(std::string(c.name) + (format == MeshFileFormat::Glb ? " glb" : " gltf"));
            std::string bytes;
            procedural::WriteMesh(c.mesh, format, bytes);
            std::string error;
            const auto file = format == MeshFileFormat::Glb ? meshfile::ReadGlb(bytes, &error)
                                                            : meshfile::ReadGltf(bytes, &error);
            if (c.mesh.triangles.empty()) {  // a node without a mesh: nothing for a viewer to draw
                EXPECT_FALSE(file.has_value());
                EXPECT_EQ(error, "no meshes");
                continue;
            }
            ASSERT_TRUE(file.has_value()) << error;
            EXPECT_EQ(file->name, c.mesh.name);
            const engine::Mesh back = meshfile::ToEngineMesh(*file);
            EXPECT_EQ(back.vertices, c.mesh.vertices);
            EXPECT_EQ(back.normals, c.mesh.normals);
            EXPECT_EQ(back.triangles, c.mesh.triangles);
            // v is written as 1 - v and read back the same way, which may round by one float step.
            ASSERT_EQ(back.uv.size(), c.mesh.uv.size());
            for (std::size_t i = 0; i < back.uv.size(); ++i) {
                ASSERT_EQ(back.uv[i].x, c.mesh.uv[i].x);
                ASSERT_NEAR(back.uv[i].y, c.mesh.uv[i].y, 1e-6f * std::max(1.0f, std::fabs(c.mesh.uv[i].y)));
            }
        }
    }
}

TEST(MeshExport, GltfLeavesOutTheAttributesAMeshDoesNotHave) {
    engine::Mesh bare("Bare");
    bare.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bare.triangles = {0, 1, 2};
    std::string bytes;
    procedural::WriteGlb(bare, bytes);
    std::string error;
    const auto file = meshfile::ReadGlb(bytes, &error);
    ASSERT_TRUE(file.has_value()) << error;
    EXPECT_TRUE(file->normals.empty());
    EXPECT_TRUE(file->uvs.empty());
    EXPECT_EQ(meshfile::ToEngineMesh(*file).vertices, bare.vertices);
    EXPECT_EQ(bytes.find("NORMAL"), std::string::npos);
    EXPECT_EQ(bytes.find("TEXCOORD_0"), std::string::npos);
}

// The glTF check above is only worth something if it refuses files that lack what a viewer relies on.
TEST(MeshExport, TheGltfCheckRefusesAFileMissingARequiredField) {
    std::string good;
    procedural::WriteGltf(procedural::BoxGenerate({}), good);
    std::string error;
    ASSERT_TRUE(meshfile::ReadGltf(good, &error).has_value()) << error;
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } damage[] = {
        {R"("version":"2.0")", R"("version":"1.0")", "asset.version"},
        {R"("scene":0,)", "", "no valid default scene"},
        {R"("nodes":[0])", R"("nodes":[7])", "the scene has no valid node"},
        {R"("componentType":5126,"count":24,"type":"VEC3","min")", R"("count":24,"type":"VEC3","min")",
         "lacks componentType"},
        {R"("count":36)", R"("count":0)", "has count 0"},
        {R"("count":36)", R"("count":37)", "runs past its view"},
        {R"("min":[-0.5,)", R"("min":[-0.25,)", "min or max does not match"},
        {R"("byteOffset":768,"byteLength":144)", R"("byteOffset":800,"byteLength":144)",
         "runs past its buffer"},
        {R"("byteLength":912)", R"("byteLength":913)", "decodes wrongly"},
        {R"("mode":4)", R"("mode":1)", "not a triangle list"},
    };
    for (const auto& d : damage) {
        SCOPED_TRACE(d.from);
        std::string bad = good;
        const std::size_t at = bad.find(d.from);
        ASSERT_NE(at, std::string::npos);
        bad.replace(at, std::strlen(d.from), d.to);
        EXPECT_FALSE(meshfile::ReadGltf(bad, &error).has_value());
        EXPECT_NE(error.find(d.message), std::string::npos) << error;
    }
}

TEST(MeshExport, StlHoldsOneOutwardFacetPerTriangleWithZUp) {
    for (const ExportCase& c : Meshes()) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        procedural::WriteStl(c.mesh, bytes);
        std::string error;
        const auto file = meshfile::ReadStl(bytes, &error);
        ASSERT_TRUE(file.has_value()) << error;
        EXPECT_NE(file->name.find(c.mesh.name), std::string::npos) << file->name;
        ASSERT_EQ(file->corners.size(), c.mesh.triangles.size());
        engine::Mesh asWritten;  // the facets in the file's own right-handed z-up axes
        asWritten.vertices = file->positions;
        for (uint32_t i = 0; i < file->positions.size(); ++i) asWritten.triangles.push_back(i);
        for (std::size_t t = 0; t < c.mesh.triangles.size(); t += 3) {
            // Corners a, c, b of each triangle, the engine's (x, y, z) as (x, z, y).
            const std::size_t order[3] = {t, t + 2, t + 1};
            for (std::size_t k = 0; k < 3; ++k) {
                const engine::Vector3& v = c.mesh.vertices[c.mesh.triangles[order[k]]];
                meshcheck::ExpectNear(file->positions[t + k], {v.x, v.z, v.y}, 1e-6f);
            }
            // The facet normal is the unit normal of the corners as written (zero for a triangle
            // without area); with the positive volume below, that is outward.
            const engine::Vector3& n = file->normals[t / 3];
            const engine::Vector3 a = file->positions[t], b = file->positions[t + 1],
                                  cc = file->positions[t + 2];
            const engine::Vector3 cross((b.y - a.y) * (cc.z - a.z) - (b.z - a.z) * (cc.y - a.y),
                                        (b.z - a.z) * (cc.x - a.x) - (b.x - a.x) * (cc.z - a.z),
                                        (b.x - a.x) * (cc.y - a.y) - (b.y - a.y) * (cc.x - a.x));
            if (cross.Magnitude() < 1e-9f) {
                EXPECT_EQ(n, engine::Vector3::zero);
            } else {
                ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-5f);
                meshcheck::ExpectNear(n, cross / cross.Magnitude(), 1e-4f);
            }
        }
        EXPECT_NEAR(meshcheck::SignedVolume(asWritten), meshcheck::SignedVolume(c.mesh), 1e-5);
    }
}

TEST(MeshExport, ClosedShapesStayWatertightInStlWithCornersMatchedExactly) {
    // The torus's seam and the sphere's bottom pole are one point only within float rounding in the
    // engine's mesh; the file writes each such point with the same bits.
    const engine::Mesh shapes[] = {procedural::TorusGenerate({}), procedural::SphereGenerate({}),
                                   procedural::ConeGenerate({.flatShading = true}),
                                   procedural::BoxGenerate({.width = 2, .widthSegments = 3})};
    for (const engine::Mesh& shape : shapes) {
        SCOPED_TRACE(shape.name);
        ASSERT_TRUE(procedural::SurveyMesh(shape).closed);
        std::string bytes;
        procedural::WriteStl(procedural::WithoutZeroAreaTriangles(shape), bytes);
        std::string error;
        const auto file = meshfile::ReadStl(bytes, &error);
        ASSERT_TRUE(file.has_value()) << error;
        // Corners matched by their exact bits, as the simplest slicers do, and every directed edge met once
        // by exactly one edge running back.
        std::map<std::tuple<float, float, float>, uint32_t> ids;
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        auto id = [&](const engine::Vector3& p) {
            return ids.try_emplace({p.x, p.y, p.z}, static_cast<uint32_t>(ids.size())).first->second;
        };
        for (std::size_t i = 0; i < file->positions.size(); i += 3) {
            const uint32_t a = id(file->positions[i]), b = id(file->positions[i + 1]),
                           c = id(file->positions[i + 2]);
            ++edges[{a, b}];
            ++edges[{b, c}];
            ++edges[{c, a}];
        }
        int unmatched = 0;
        for (const auto& [edge, uses] : edges) {
            const auto back = edges.find({edge.second, edge.first});
            unmatched += back == edges.end() || back->second != uses;
        }
        EXPECT_EQ(unmatched, 0);
    }
}

TEST(MeshExport, FilesKeepTheShapeUnmirroredAndTheFacesOutward) {
    const engine::Mesh knot = procedural::TorusKnotGenerate({});
    std::string text;
    procedural::WriteObj(knot, text);
    std::string error;
    const auto file = meshfile::ReadObj(text, &error);
    ASSERT_TRUE(file.has_value()) << error;
    engine::Mesh asWritten;  // the file taken at face value, in its own right-handed axes
    asWritten.vertices = file->positions;
    for (const auto& corner : file->corners) asWritten.triangles.push_back(static_cast<uint32_t>(corner.v));
    EXPECT_GT(meshcheck::SignedVolume(asWritten), 0);
    EXPECT_NEAR(meshcheck::SignedVolume(asWritten), meshcheck::SignedVolume(knot), 1e-9);
    // Forward (+z in the engine) is -z in the file.
    EXPECT_EQ(asWritten.vertices[5].z, -knot.vertices[5].z);
}

TEST(MeshExport, FormatComesFromTheFileExtension) {
    const struct {
        const char* path;
        std::optional<MeshFileFormat> format;
    } cases[] = {
        {"torus.obj", MeshFileFormat::Obj},
        {"out/Torus.OBJ", MeshFileFormat::Obj},
        {"a.b.ply", MeshFileFormat::Ply},
        {"mesh.Ply", MeshFileFormat::Ply},
        {"mesh.stl", MeshFileFormat::Stl},
        {"knot.GLB", MeshFileFormat::Glb},
        {"knot.gltf", MeshFileFormat::Gltf},
        {"mesh.fbx", std::nullopt},
        {"obj", std::nullopt},
        {"mesh.", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(procedural::MeshFileFormatOf(c.path), c.format) << c.path;
}

}  // namespace
