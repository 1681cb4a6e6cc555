#pragma once
// The settings of a wedge and WedgeGenerate: a right triangular prism with its right angle at the origin,
// legs `width` along x and `height` along y, extruded `depth` along z (0..w x 0..h x 0..d). Each face has
// its own vertices; normals are recomputed from the triangles, so each is its face's normal.

#include "engine/geometry/Mesh.h"

namespace procedural {

struct WedgeSettings {
    // "Dimensions"
    float width = 1.0f;   // 0.1 to 50
    float height = 1.0f;  // 0.1 to 50
    float depth = 1.0f;   // 0.1 to 50
};

// 24 vertices, 8 triangles: the end at z = 0, the end at z = depth, the slope, the side at x = 0, the
// bottom. The slope's texture v runs from -width to height.
engine::Mesh WedgeGenerate(const WedgeSettings& settings);

}  // namespace procedural
