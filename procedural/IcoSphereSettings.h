#pragma once
// The settings of an icosphere and icoSphereGenerate: a regular icosahedron whose faces are each split
// into a (2^details)-sided triangular grid and pushed out to the sphere. No vertex is shared between
// triangles; normals point away from the centre and texture coordinates are the plain spherical mapping
// (triangles across the u seam are not corrected and smear there).

#include "engine/geometry/Mesh.h"

namespace procedural {

struct IcoSphereSettings {
    bool flatShading = false;
    // "Parameters"
    float radius = 0.5f;  // 0.1 to 15
    int details = 2;      // 0 to 3; built within 0 to 5
};

// 20 * 4^details triangles and three times as many vertices, triangles 0, 1, 2, ... in vertex order. The
// level is kept within 0..5 (at most 20,480 triangles and 61,440 vertices).
engine::Mesh icoSphereGenerate(const IcoSphereSettings& settings);

// The same construction at any level >= 0, with no cap (level 6 has 81,920 triangles, each further level
// four times more); for tools and measurements that need finer spheres than the component offers.
engine::Mesh IcoSphereAtLevel(float radius, int level, bool flatShading);

}  // namespace procedural
