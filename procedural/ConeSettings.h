#pragma once
// The settings of a cone and ConeGenerate: a cylinder whose top radius is 0, so its apex row is a point
// and it has only the bottom cap. The apex row's triangles (apex, next row, apex) have no area; with flat
// shading they take their neighbours' face normals instead of a zero normal.

#include "engine/geometry/Mesh.h"

namespace procedural {

struct ConeSettings {
    bool flatShading = false;
    // "Dimensions"
    float height = 1.0f;        // 0.1 to 50; built as at least 0.01
    float radiusBottom = 1.0f;  // 0.1 to 50; built as at least 0.01
    // "Segments"
    int radialSegments = 16;  // 1 to 50; built as at least 3
    int heightSegments = 4;   // 1 to 50; built as at least 1
    // "Trim"
    bool openEnded = false;
    float thetaStart = 0.0f;   // half-turns, 0 to 2
    float thetaLength = 2.0f;  // half-turns, 0 to 2
};

// CylinderGenerate with radiusTop = 0: 118 vertices and 144 triangles at the defaults.
engine::Mesh ConeGenerate(const ConeSettings& settings);

}  // namespace procedural
