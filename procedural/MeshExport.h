#pragma once
// Writes a mesh as a Wavefront OBJ text or a binary little-endian PLY, the two formats the primgen tool
// offers. Both file formats are read as right-handed with y up, while the engine is left-handed (z
// forward); the writers therefore negate z and reverse each triangle's winding, so the shape looks in
// other tools as it does in the engine (not mirrored) and its front faces still face outward. Positions,
// normals and texture coordinates are written with the shortest decimal text that reads back to the same
// float (OBJ) or as raw 32-bit floats (PLY).

#include <filesystem>
#include <optional>
#include <string>

#include "engine/geometry/Mesh.h"

namespace procedural {

enum class MeshFileFormat { Obj, Ply };

// The format a path's extension names (".obj" or ".ply", in any case), or nullopt.
std::optional<MeshFileFormat> MeshFileFormatOf(const std::filesystem::path& path);

// "o <name>", then v, vt and vn lines and one "f a/a/a b/b/b c/c/c" line per triangle (1-based); uv or
// normal references are left out when the mesh has none. Appends to out.
void WriteObj(const engine::Mesh& mesh, std::string& out);

// Vertex properties x y z, nx ny nz (when the mesh has normals), s t (when it has uvs); faces as a uchar
// count and uint indices. Appends to out.
void WritePly(const engine::Mesh& mesh, std::string& out);

void WriteMesh(const engine::Mesh& mesh, MeshFileFormat format, std::string& out);

}  // namespace procedural
