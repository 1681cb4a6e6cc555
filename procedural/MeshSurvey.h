#pragma once
// What a tool needs to know about a built mesh before it writes it: whether it fits in float numbers,
// which triangles have no area, whether the surface is closed, and its area and volume. "No area" and
// "the same point" are judged at float precision, axis by axis: two corners closer than a few float steps
// of the largest coordinate on every axis are one point (a cone's apex row, a sphere's poles, the seam of
// a torus where cos and sin of 2 pi are not exactly 1 and 0), and a triangle whose corners lie on one
// line at that precision is a line or a point, which importers report as such.
//
//   if (!FitsInFloats(mesh)) refuse;
//   const MeshSurvey survey = SurveyMesh(mesh);   // closed, area, volume, zeroAreaTriangles
//   engine::Mesh written = WithoutZeroAreaTriangles(mesh);

#include <cstdint>
#include <vector>

#include "engine/geometry/Mesh.h"

namespace procedural {

// The largest size a mesh may have on any axis. Normals are worked out from cross products of two sides
// and their squared length, which reach (3 size^2)^2 and more when a vertex sums several faces: beyond
// about 2e9 they overflow float and the normal comes out zero or nan.
inline constexpr double kLargestMeshSize = 1e9;

// True when every position, normal, uv and colour component is finite and the mesh's size on every axis
// is at most kLargestMeshSize.
bool FitsInFloats(const engine::Mesh& mesh);

// Per axis, the distance below which two coordinates of this mesh are one point: eight float steps of the
// largest absolute coordinate on that axis (0 on an axis where every coordinate is 0).
engine::Vector3 PointTolerance(const engine::Mesh& mesh);

// For every vertex, the index of the first vertex that is one point with it (itself when none comes
// before), so all corners at one point share one id.
std::vector<uint32_t> WeldPositions(const engine::Mesh& mesh);

struct MeshSurvey {
    // Every edge of a triangle with area is matched by an edge running back between the same two points
    // (parts that touch along an edge or a face, as a chair's legs under its seat, still count as closed).
    bool closed = false;
    int openEdges = 0;          // edges without such a partner
    double area = 0;            // the sum of the triangle areas
    double volume = 0;          // enclosed volume (front faces outward), meaningful only when closed
    int zeroAreaTriangles = 0;  // triangles WithoutZeroAreaTriangles drops
};

// Sums run in double. Zero-area triangles take no part in the closed test (their edges run along others).
MeshSurvey SurveyMesh(const engine::Mesh& mesh);

// The mesh without its zero-area triangles and without the vertices no triangle uses any more; the order
// of the rest and the name are kept. A mesh with no zero-area triangle is returned as it is.
engine::Mesh WithoutZeroAreaTriangles(const engine::Mesh& mesh);

}  // namespace procedural
