#pragma once
// Writes a mesh as a Wavefront OBJ text, a binary little-endian PLY, a glTF 2.0 asset (binary .glb, or
// .gltf text with its buffer inside) or a binary STL, the formats the primgen tool offers. The files are
// read as right-handed, while the engine is left-handed (z forward); the writers therefore mirror one axis
// and reverse each triangle's winding, so the shape looks in other tools as it does in the engine (not
// mirrored) and its front faces still face outward. OBJ, PLY and glTF keep y up and negate z; STL, read
// by 3D-printing tools that stand parts on the xy-plane, puts the engine's up on z and its forward on y.
// Positions, normals and texture coordinates are written with the shortest decimal text that reads back
// to the same float (OBJ) or as raw 32-bit floats (the binary formats).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/geometry/Mesh.h"

namespace procedural {

enum class MeshFileFormat { Obj, Ply, Glb, Gltf, Stl };

// The format of that name ("obj", "ply", "glb", "gltf", "stl", in any case), or nullopt.
std::optional<MeshFileFormat> MeshFileFormatNamed(std::string_view name);
// The format a path's extension names (".obj", ".ply", ".glb", ".gltf", ".stl", in any case), or nullopt.
std::optional<MeshFileFormat> MeshFileFormatOf(const std::filesystem::path& path);

// "o <name>", then v, vt and vn lines and one "f a/a/a b/b/b c/c/c" line per triangle (1-based); uv or
// normal references are left out when the mesh has none. Appends to out.
void WriteObj(const engine::Mesh& mesh, std::string& out);

// Vertex properties x y z, nx ny nz (when the mesh has normals), s t (when it has uvs); faces as a uchar
// count and uint indices. Appends to out.
void WritePly(const engine::Mesh& mesh, std::string& out);

// One scene with one node and one mesh, both named after the mesh, whose triangle primitive reads
// POSITION (with its min and max), NORMAL and TEXCOORD_0 (when the mesh has them) and 32-bit indices from
// one buffer. Texture coordinates are turned to glTF's top-left origin (v becomes 1 - v). A mesh without
// triangles gives a node without a mesh and no buffer. WriteGlb appends the binary container, WriteGltf
// the JSON text with the buffer as a base64 data URI.
void WriteGlb(const engine::Mesh& mesh, std::string& out);
void WriteGltf(const engine::Mesh& mesh, std::string& out);

// An 80-byte header naming the mesh, the facet count and one facet per triangle: its unit normal (zero
// for a triangle without area) and its three corners. Positions that are one point (see WeldPositions)
// are written with the same bits, so a closed surface stays watertight for tools that match corners
// exactly. Appends to out.
void WriteStl(const engine::Mesh& mesh, std::string& out);

void WriteMesh(const engine::Mesh& mesh, MeshFileFormat format, std::string& out);

}  // namespace procedural
