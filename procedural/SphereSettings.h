#pragma once
// The settings of a UV sphere and SphereGenerate. The sphere is centred on the origin with its poles on
// the y axis (+y at theta = 0); phi sweeps around y, theta from the top pole down. Angles are in half-turns.
// Rows share vertices with smooth normals; the seam column is duplicated so texture u runs 0..1 (shifted
// by half a segment on rows at a closed pole), and no triangle at a closed pole is degenerate.

#include "engine/geometry/Mesh.h"

namespace procedural {

struct SphereSettings {
    bool flatShading = false;
    // "Dimensions"
    float radius = 0.5f;  // 0.1 to 15; built as at least 0.1
    // "Segments"
    int widthSegments = 32;   // 3 to 50; built as at least 1
    int heightSegments = 16;  // 2 to 50; built as at least 1
    // "Vertical Trim"
    float phiStart = 0.0f;   // half-turns, 0 to 2
    float phiLength = 2.0f;  // half-turns, 0 to 2
    // "Horizontal Trim": the rows span thetaStart .. min(thetaStart + thetaLength, 1), never past the
    // bottom pole (a longer sweep would fold the surface back over itself).
    float thetaStart = 0.0f;   // half-turns, 0 to 1
    float thetaLength = 1.0f;  // half-turns, 0 to 1
};

// (width + 1)(height + 1) vertices; 2 * width * height triangles less one row of width triangles at each
// closed pole.
engine::Mesh SphereGenerate(const SphereSettings& settings);

}  // namespace procedural
