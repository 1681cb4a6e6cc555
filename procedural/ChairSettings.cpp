/*
 * Builds three box meshes, seat, back and leg, and merges translated copies of them into one
 * chair.
 */
#include "procedural/ChairSettings.h"

#include "procedural/BoxSettings.h"
#include "procedural/PrimitiveMesh.h"

namespace procedural {

engine::Mesh ChairGenerate(const ChairSettings& s) {
    const engine::Mesh seat =
        BoxGenerate({.flatShading = s.flatShading, .width = s.width, .height = s.height, .depth = s.depth});
    const engine::Mesh back = BoxGenerate(
        {.flatShading = s.flatShading, .width = s.height, .height = s.backHeight, .depth = s.depth});
    const engine::Mesh leg = BoxGenerate(
        {.flatShading = s.flatShading, .width = s.legWidth, .height = s.legHeight, .depth = s.legDepth});

    // Each part is a box with default segment counts, so the seat's sizes times six cover them
    // all.
    engine::Mesh chair = BeginMesh("Chair", 6 * seat.vertices.size(), 6 * seat.triangles.size());
    AppendTranslated(chair, seat, {0, s.legHeight + s.height / 2, 0});
    // At the defaults the centre is (-0.1875, 0.75, 0), so the back spans x -0.225 to -0.15 and
    // starts at the seat's top, 0.475.
    AppendTranslated(chair, back, {s.height / 2 - s.width / 2, s.height + s.legHeight + s.backHeight / 2, 0});
    AppendCornerLegs(chair, leg, s.width, s.depth, s.legWidth, s.legHeight, s.legDepth);
    chair.RecalculateBounds();
    return chair;
}

}  // namespace procedural
