#pragma once
// The settings of a chair and ChairGenerate. The chair is six boxes merged into one mesh: the seat, a back
// as thick as the seat standing on the seat's -x edge, and four legs under the seat's corners. It stands on
// y = 0 and is centred in x and z. The parts are placed by pure translations, so the mesh never depends on
// where the generating object or its parents are.

#include "engine/geometry/Mesh.h"

namespace procedural {

struct ChairSettings {
    bool flatShading = false;
    // "Dimensions": the seat
    float width = 0.45f;    // 0.1 to 10
    float height = 0.075f;  // seat thickness, 0.01 to 1
    float depth = 0.45f;    // 0.1 to 10
    // "Chair Back"
    float backHeight = 0.55f;  // 0.1 to 10
    // "Leg Size"
    float legWidth = 0.05f;  // 0.01 to 1
    float legHeight = 0.4f;  // 0.01 to 1
    float legDepth = 0.05f;  // 0.01 to 1
};

// 144 vertices and 72 triangles: seat, back, then legs at (+x, +z), (+x, -z), (-x, +z), (-x, -z), each a
// 24-vertex box.
engine::Mesh ChairGenerate(const ChairSettings& settings);

}  // namespace procedural
