#pragma once
// What the last rendered frame cost: draw calls by kind, and what was drawn.

namespace engine {

struct RenderStats {
    int drawCalls = 0;       // every draw call of the frame
    int meshBatches = 0;     // static batches of settled scene meshes, one per material, layer and camera
    int meshDraws = 0;       // scene meshes drawn on their own (moving, new or tinted), per sub-mesh
    int dynamicBatches = 0;  // particles, trails and lines
    int uiBatches = 0;
    int postPasses = 0;
    int shadowCasters = 0;  // renderers drawn into the shadow map
    int cameras = 0;
    int renderersDrawn = 0;
    int particlesDrawn = 0;
    int triangles = 0;
    long long bytesUploaded = 0;  // vertex and index data sent to the GPU this frame
};

}  // namespace engine
