// OBJ and PLY export: a strict reader gets back exactly the engine's mesh once the file's right-handed
// axes are turned back, the winding stays outward in the file's own axes, and file names pick the format.

#include <gtest/gtest.h>

#include "MeshChecks.h"
#include "MeshFileReader.h"
#include "procedural/BoxSettings.h"
#include "procedural/ConeSettings.h"
#include "procedural/MeshExport.h"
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
        {"mesh.stl", std::nullopt},
        {"obj", std::nullopt},
        {"mesh.", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(procedural::MeshFileFormatOf(c.path), c.format) << c.path;
}

}  // namespace
