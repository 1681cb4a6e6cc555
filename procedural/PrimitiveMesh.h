#pragma once
// Building blocks shared by the primitive builders: the face-normal rule, flat shading, placing ready-made
// parts into one merged mesh, and the guard that keeps a mesh within its 32-bit index range. Builders
// reserve their lists up front with BeginMesh so a build allocates each list once.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/geometry/Mesh.h"

namespace procedural {

// The unit normal of the triangle a, b, c: (b - a) x (c - a) divided by its length, or (0, 0, 0) when the
// length is 1e-5 or less (a degenerate triangle).
engine::Vector3 GetNormal(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c);

// An empty mesh with room for the given numbers of vertices and triangle indices.
engine::Mesh BeginMesh(std::string name, std::size_t vertices, std::size_t indices);

// Rebuilds the mesh so that every triangle has its own three vertices (positions, uvs and colours copied)
// and the triangle's face normal; the triangle list becomes 0, 1, 2, ... A degenerate triangle, whose face
// normal would be zero, takes the normalised mean of the face normals of the triangles that share an edge
// with it, so no vertex ends up with a zero normal where the surface around it has a direction.
void ApplyFlatShading(engine::Mesh& mesh);

// Appends part to mesh, moved by offset (a pure translation: normals and uvs are copied as they are).
void AppendTranslated(engine::Mesh& mesh, const engine::Mesh& part, const engine::Vector3& offset);

// The four legs of a chair or a table: the leg box placed under each corner of a top of the given width
// and depth, in the order (+x, +z), (+x, -z), (-x, +z), (-x, -z).
void AppendCornerLegs(engine::Mesh& mesh, const engine::Mesh& leg, float width, float depth, float legWidth,
                      float legHeight, float legDepth);

// True when a mesh of that many vertices can be indexed with 32-bit indices; otherwise logs
// "<shape>: too many vertices for one mesh" and returns false (the builder then returns an empty mesh).
bool FitsIndexRange(double vertexCount, std::string_view shape);

}  // namespace procedural
