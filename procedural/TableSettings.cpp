/*
 * Builds one top box and one leg box, then copies them into a single mesh, with the leg used four
 * times.
 */
#include "procedural/TableSettings.h"

#include "procedural/BoxSettings.h"
#include "procedural/PrimitiveMesh.h"

namespace procedural {

engine::Mesh TableGenerate(const TableSettings& s) {
    const engine::Mesh top =
        BoxGenerate({.flatShading = s.flatShading, .width = s.width, .height = s.height, .depth = s.depth});
    const engine::Mesh leg = BoxGenerate(
        {.flatShading = s.flatShading, .width = s.legWidth, .height = s.legHeight, .depth = s.legDepth});

    engine::Mesh table = BeginMesh("Table", 5 * top.vertices.size(), 5 * top.triangles.size());
    // Raised by half its thickness, the top rests on the legs: by default 0.65 + 0.0375 puts its
    // centre at 0.6875.
    AppendTranslated(table, top, {0, s.legHeight + s.height / 2, 0});
    AppendCornerLegs(table, leg, s.width, s.depth, s.legWidth, s.legHeight, s.legDepth);
    table.RecalculateBounds();
    return table;
}

}  // namespace procedural
