/*
 * Fills a mesh from fixed tables of corners, texture coordinates and indices, scaled by the three
 * sizes, and lets the triangle winding decide the normals.
 */
#include "procedural/WedgeSettings.h"

#include "procedural/PrimitiveMesh.h"

namespace procedural {

engine::Mesh WedgeGenerate(const WedgeSettings& s) {
    const float w = s.width, h = s.height, d = s.depth;
    engine::Mesh mesh("Wedge");
    mesh.vertices = {
        {0, 0, 0}, {w, 0, 0}, {0, h, 0},                                   // end z = 0
        {0, 0, d}, {w, 0, d}, {0, h, d},                                   // end z = d
        {w, 0, 0}, {0, h, 0}, {w, 0, d}, {0, h, d}, {0, h, 0}, {w, 0, d},  // slope
        {0, h, d}, {0, h, 0}, {0, 0, d}, {0, 0, 0}, {0, h, 0}, {0, 0, d},  // side x = 0
        {0, 0, 0}, {0, 0, d}, {w, 0, 0}, {w, 0, d}, {0, 0, d}, {w, 0, 0},  // bottom y = 0
    };
    // Same order as the vertices above, in object units: a width of 2 gives u from 0 to 2 on the
    // ends.
    mesh.uv = {
        {0, 0}, {w, 0}, {0, h}, {0, 0}, {w, 0}, {0, h}, {0, -w}, {0, h}, {d, -w}, {d, h}, {0, h}, {d, -w},
        {0, h}, {d, h}, {0, 0}, {d, 0}, {d, h}, {0, 0}, {d, w},  {0, w}, {d, 0},  {0, 0}, {0, w}, {d, 0},
    };
    // Reversing a triple would turn that triangle's normal inwards.
    mesh.triangles = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 11, 10, 12, 13, 14, 15, 17, 16, 18, 20, 19, 21, 22, 23};
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace procedural
