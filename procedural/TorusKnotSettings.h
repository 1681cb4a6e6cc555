#pragma once
// The settings of a (p, q) torus knot and TorusKnotGenerate. The knot's centre curve winds p times around
// the z axis and q times through the hole, within z = +-radius / 2; a tube of `tubeRadius` is swept along
// it. Neighbouring triangles share vertices with smooth normals; the first and last ring coincide.
// When p and q share a factor the curve retraces itself, so the tube overlaps itself.

#include "engine/geometry/Mesh.h"

namespace procedural {

struct TorusKnotSettings {
    bool flatShading = false;
    // "Dimensions"
    float radius = 0.5f;       // 0.1 to 15; built as at least 0.1
    float tubeRadius = 0.15f;  // 0.01 to 1; built as at least 0.01
    // "Segments"
    int tubularSegments = 32;  // along the curve, 3 to 50; built as at least 2
    int radialSegments = 12;   // around the tube, 3 to 50; built as at least 2
    // "Knot Winds"
    int p = 2;  // 1 to 15; built as at least 1
    int q = 3;  // 1 to 15; built as at least 1
};

// The centre curve at parameter u (radians; one pass of the curve is u in 0 .. 2 pi p).
engine::Vector3 calculatePositionOnCurve(float u, int p, int q, float radius);

// (tubular + 1)(radial + 1) vertices and 2 * tubular * radial triangles.
engine::Mesh TorusKnotGenerate(const TorusKnotSettings& settings);

}  // namespace procedural
