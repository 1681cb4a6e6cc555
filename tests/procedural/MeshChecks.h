#pragma once
// Independent geometry checks for generated meshes: welding positions, open and doubled edges, signed
// volume, surface area, outward winding, normal and uv checks, and the flat-shading relation between a
// smooth mesh and its flat version. Sums run in double so they do not hide float rounding of their own.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/geometry/Mesh.h"

namespace meshcheck {

using engine::Mesh;
using engine::Vector3;

// Lengths match, indices are in range, every number is finite.
void ExpectWellFormed(const Mesh& mesh);

struct EdgeReport {
    int weldedVertices = 0;
    int boundaryEdges = 0;  // directed edges with no opposite partner
    int surplusEdges = 0;   // directed edges met more than once (a fold or a doubled face)
    bool Closed() const { return boundaryEdges == 0 && surplusEdges == 0; }
};

// Welds positions (within 1e-5) and checks every directed edge of the triangles whose vertices all lie in
// [firstVertex, firstVertex + vertexCount); vertexCount 0 means "to the end". Triangles with two corners
// welded together (no area) are left out.
EdgeReport CheckEdges(const Mesh& mesh, std::size_t firstVertex = 0, std::size_t vertexCount = 0);

double SignedVolume(const Mesh& mesh);
double Area(const Mesh& mesh);
// Triangles whose (b - a) x (c - a) has length 0 (up to 1e-12).
int DegenerateTriangles(const Mesh& mesh);

// Counts non-degenerate faces whose normal points towards the given inside point of that face.
int InwardFaces(const Mesh& mesh, const std::function<Vector3(const Vector3& centroid)>& insidePointOf);
// For a merged shape: faces pointing into their own part (parts are consecutive runs of partSize vertices).
int InwardFacesPerPart(const Mesh& mesh, std::size_t partSize);

// Every normal has unit length and no non-degenerate triangle's normal disagrees with its vertices'.
void ExpectSmoothNormalsAgree(const Mesh& mesh);

// Every uv lies in [uMin, uMax] x [vMin, vMax] (within 1e-6).
void ExpectUvWithin(const Mesh& mesh, float uMin, float uMax, float vMin, float vMax);

// flat is smooth with flat shading: V = 3T, triangles 0, 1, 2, ..., positions and uvs expanded from the
// smooth triangles, normals the face normal of their triangle (or, for a degenerate triangle, a unit
// normal). Returns how many degenerate triangles there were.
int ExpectFlatVersionOf(const Mesh& flat, const Mesh& smooth);

// Every vector of a equals the one of b within tolerance.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-5f);

}  // namespace meshcheck
