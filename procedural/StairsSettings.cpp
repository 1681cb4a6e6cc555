#include "procedural/StairsSettings.h"

#include <cmath>

#include "procedural/BoxSettings.h"
#include "procedural/PrimitiveMesh.h"

namespace procedural {

int StairStepCount(const StairsSettings& s) {
    if (!(s.stepWidth > 0)) return 0;
    const float ratio = s.width / s.stepWidth;  // float on purpose: the count is defined in 32-bit floats
    if (!(ratio >= 1)) return 0;
    // Far more steps than a mesh can index (or an infinite ratio) cannot be built; say why once.
    if (!FitsIndexRange(24.0 * std::floor(static_cast<double>(ratio)), "Stairs")) return 0;
    return static_cast<int>(std::floor(ratio));
}

engine::Mesh StairsGenerate(const StairsSettings& s) {
    const int count = StairStepCount(s);
    if (count <= 0) return engine::Mesh("Stairs");
    const float run = s.width / static_cast<float>(count);
    const float rise = s.height / static_cast<float>(count);
    const float longLength = 2 * run;
    // Every step but the last has the same block, so build two boxes and place them.
    const engine::Mesh longStep =
        BoxGenerate({.flatShading = s.flatShading, .width = longLength, .height = rise, .depth = s.depth});
    const engine::Mesh lastStep =
        BoxGenerate({.flatShading = s.flatShading, .width = run, .height = rise, .depth = s.depth});

    const auto steps = static_cast<std::size_t>(count);
    engine::Mesh stairs =
        BeginMesh("Stairs", steps * lastStep.vertices.size(), steps * lastStep.triangles.size());
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        const float length = last ? run : longLength;
        const auto fi = static_cast<float>(i);
        AppendTranslated(stairs, last ? lastStep : longStep,
                         {run * fi + length / 2, rise / 2 + rise * fi, 0});
    }
    stairs.RecalculateBounds();
    return stairs;
}

}  // namespace procedural
