#pragma once
// The settings of a table and TableGenerate. The table is five boxes merged into one mesh: the top and
// four legs under its corners, standing on y = 0 and centred in x and z. Parts are placed by pure
// translations, so the mesh never depends on where the generating object or its parents are.

#include "engine/geometry/Mesh.h"

namespace procedural {

struct TableSettings {
    bool flatShading = false;
    // "Dimensions": the top
    float width = 1.55f;    // 0.1 to 10
    float height = 0.075f;  // top thickness, 0.01 to 1
    float depth = 1.0f;     // 0.1 to 10
    // "Leg Size"
    float legWidth = 0.075f;  // 0.01 to 1
    float legHeight = 0.65f;  // 0.01 to 1
    float legDepth = 0.075f;  // 0.01 to 1
};

// 120 vertices and 60 triangles: the top, then the legs in the chair's leg order.
engine::Mesh TableGenerate(const TableSettings& settings);

}  // namespace procedural
