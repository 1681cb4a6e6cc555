#pragma once
// The settings of a cylinder (or frustum) and CylinderGenerate, which also builds the cone. The cylinder
// is centred on the origin with its axis along y, row 0 on top; the side starts at +z and sweeps towards
// +x. Angles are in half-turns (2 is a full circle). The side shares vertices between neighbouring
// triangles with smooth normals, and its seam column is duplicated so texture u runs 0..1.

#include "engine/geometry/Mesh.h"

namespace procedural {

struct CylinderSettings {
    bool flatShading = false;
    // "Dimensions"
    float height = 1.0f;        // 0.1 to 50; built as at least 0.01
    float radiusTop = 1.0f;     // 0.1 to 50; 0 leaves the top as a point with no cap
    float radiusBottom = 1.0f;  // 0.1 to 50; built as at least 0.01
    // "Segments"
    int radialSegments = 16;  // 1 to 50; built as at least 3
    int heightSegments = 4;   // 1 to 50; built as at least 1
    // "Trim"
    bool openEnded = false;
    float thetaStart = 0.0f;   // half-turns, 0 to 2
    float thetaLength = 2.0f;  // half-turns, 0 to 2
};

// Side: (radial + 1)(height + 1) vertices, 2 * radial * height triangles; each cap adds 2 * radial + 1
// vertices (one centre per segment, then the rim) and radial triangles. The top cap comes first and only
// when radiusTop > 0.
engine::Mesh CylinderGenerate(const CylinderSettings& settings);

}  // namespace procedural
