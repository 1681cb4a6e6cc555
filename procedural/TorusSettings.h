#pragma once
// The settings of a torus and TorusGenerate. The ring lies in the xy-plane around the z axis, starting at
// +x and sweeping `arc` half-turns towards +y; the tube's cross-section is a circle of `tubeRadius`.
// Neighbouring triangles share vertices with smooth normals, and the seam ring and column are duplicated
// so texture coordinates run 0..1 both ways.

#include "engine/geometry/Mesh.h"

namespace procedural {

struct TorusSettings {
    bool flatShading = false;
    // "Dimensions"
    float radius = 1.0f;      // ring radius, 0.1 to 15; built as at least 0.01
    float tubeRadius = 0.2f;  // 0.01 to 1; built as at least 0.01
    // "Segments"
    int radialSegments = 32;   // around the tube, 2 to 50; built as at least 2
    int tubularSegments = 16;  // along the ring, 2 to 50; built as at least 2
    // "Trim"
    float arc = 2.0f;  // half-turns, 0 to 2; below 2 the ring is open at both ends
};

// (radial + 1)(tubular + 1) vertices and 2 * radial * tubular triangles.
engine::Mesh TorusGenerate(const TorusSettings& settings);

}  // namespace procedural
