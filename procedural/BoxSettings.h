#pragma once
// The settings of a box and BoxGenerate, the builder that turns them into a mesh. The box is centred on
// the origin (corners at +-width/2, +-height/2, +-depth/2); each of its six faces is its own grid of
// vertices, so no vertex is shared between faces, and texture coordinates run in length units across each
// face (0..face width, 0..face height), neither normalised nor flipped. The chair, table and stairs are
// built from these boxes.

#include "engine/geometry/Mesh.h"

namespace procedural {

struct BoxSettings {
    bool flatShading = false;  // recompute the normals from the triangles (equal to the face axes anyway)
    // "Dimensions"
    float width = 1.0f;   // editor range 0.1 to 50
    float height = 1.0f;  // 0.1 to 50
    float depth = 1.0f;   // 0.1 to 50
    // "Segments": counts below 1 are built as 1 (a count of 0 would divide by zero).
    int widthSegments = 1;   // 1 to 50
    int heightSegments = 1;  // 1 to 50
    int depthSegments = 1;   // 1 to 50
};

// 2((d+1)(h+1) + (w+1)(d+1) + (w+1)(h+1)) vertices and 4(dh + wd + wh) triangles for segment counts w, h, d.
// Faces in the order +x, -x, +y, -y, +z, -z.
engine::Mesh BoxGenerate(const BoxSettings& settings);

}  // namespace procedural
