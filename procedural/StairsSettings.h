#pragma once
// The settings of a flight of stairs and StairsGenerate. The flight climbs along +x from x = 0 to `width`
// and from y = 0 to `height`, `depth` across (z centred). It has as many steps as whole `stepWidth`s fit
// in `width` (counted in 32-bit floats: 0.9 / 0.3 gives 2); every block but the top one reaches one run
// under the next step, and the top block ends flush at x = width.

#include "engine/geometry/Mesh.h"

namespace procedural {

struct StairsSettings {
    bool flatShading = false;
    // "Dimensions"
    float width = 1.0f;   // run of the whole flight, 0.1 to 25
    float height = 1.0f;  // rise of the whole flight, 0.01 to 25
    float depth = 1.0f;   // tread width across, 0.1 to 25
    // "Step Size"
    float stepWidth = 0.25f;  // 0.01 to 1
};

// floor(width / stepWidth) in float, or 0 when no step fits (stepWidth larger than width, or not positive).
int StairStepCount(const StairsSettings& settings);

// 24 vertices and 12 triangles per step; an empty mesh when no step fits.
engine::Mesh StairsGenerate(const StairsSettings& settings);

}  // namespace procedural
