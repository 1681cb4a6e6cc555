#pragma once
// Small ready-made meshes for the renderer's own use, tests and quick scenes: a unit cube, a flat plane,
// a UV sphere and a quad, centred on the origin, with normals and uvs and the engine's winding (front
// faces turn clockwise seen from outside). Each call makes a new mesh; share it between renderers.
// The full procedural generators live in procedural/.

#include "engine/geometry/Mesh.h"

namespace engine {

struct PrimitiveMeshes {
    // Side 1, 24 vertices (four per face, so faces are flat-shaded).
    static MeshPtr Cube();
    // size x size on the xz plane, facing +y, split into `divisions` squares per side.
    static MeshPtr Plane(float size = 10.0f, int divisions = 1);
    // Radius 0.5.
    static MeshPtr Sphere(int longitudeSegments = 24, int latitudeSegments = 16);
    // 1 x 1 on the xy plane, facing -z (towards a camera that looks along +z).
    static MeshPtr Quad();
};

}  // namespace engine
