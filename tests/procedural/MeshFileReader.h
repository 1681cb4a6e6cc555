#pragma once
// Strict readers for the mesh file formats, written from the formats' definitions (not from our writers),
// to check that what primgen writes is what a standard reader accepts: OBJ statements v, vt, vn, f (v,
// v/vt, v//vn, v/vt/vn references, 1-based or negative, polygons fanned into triangles), o, g, s, mtllib,
// usemtl and comments; binary little-endian PLY with float vertex properties and a uchar/uint face list;
// glTF 2.0 (binary container or JSON with a data URI) whose every required field is present and
// consistent, read through its default scene's first mesh; binary STL. Anything else is an error.

#include <optional>
#include <string>
#include <string_view>

#include "engine/geometry/Mesh.h"

namespace meshfile {

// The file's own coordinates (right-handed, as written), triangles in file order, 0-based.
struct FileMesh {
    std::string name;
    std::vector<engine::Vector3> positions, normals;
    std::vector<engine::Vector2> uvs;
    // Per triangle corner: indices into positions, uvs (-1 if none) and normals (-1 if none).
    struct Corner {
        int v = -1, vt = -1, vn = -1;
    };
    std::vector<Corner> corners;
};

std::optional<FileMesh> ReadObj(std::string_view text, std::string* error);
std::optional<FileMesh> ReadPly(std::string_view bytes, std::string* error);
// The name is the mesh's (the node's must be the same); texture coordinates are turned back to the
// bottom-left origin of the other formats (v = 1 - v).
std::optional<FileMesh> ReadGlb(std::string_view bytes, std::string* error);
std::optional<FileMesh> ReadGltf(std::string_view text, std::string* error);
// Three positions per facet (corner v = 3 * facet + k) and one normal per facet (vn = facet); no uvs.
// The name is the header's text up to its first zero byte.
std::optional<FileMesh> ReadStl(std::string_view bytes, std::string* error);

// Back to the engine's convention (z negated, winding reversed), one vertex per distinct corner index as
// written by a writer that shares indices (v == vt == vn).
engine::Mesh ToEngineMesh(const FileMesh& file);

}  // namespace meshfile
