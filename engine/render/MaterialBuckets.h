#pragma once
// Groups triangles by material so that each material is one draw call: callers ask for the index list of
// a material, append to it, and at the end join every list into one index buffer with a draw range per
// material. Opaque materials come first, then blended ones (in the order they were first used). The
// buckets keep their memory from frame to frame, so a steady frame allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

namespace engine {

// The vertex layout of all 3D geometry (meshes in world space, particles, trails): 36 bytes.
struct BatchVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    uint32_t color;  // RGBA bytes, red in the lowest byte
};

// One draw call: a range of the joined index list drawn with one material (none: depth only).
struct DrawBatch {
    const Material* material = nullptr;
    bool receiveShadows = true;
    int layer = 0;  // the layer of everything in it (static batches are kept per layer)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class MaterialBuckets {
public:
    // Starts a new grouping (last one's lists are emptied, their memory kept).
    void Begin();
    // Renderers that do not receive shadows get lists of their own (so they split a batch only when mixed),
    // as do renderers on other layers when the caller keys by layer. A null material counts as opaque.
    std::vector<uint32_t>& IndicesFor(const Material* material, bool receiveShadows = true, int layer = 0);
    // Joins the lists into `indices` (replaced) and `batches` (replaced); empty lists give no batch.
    void Finish(std::vector<uint32_t>& indices, std::vector<DrawBatch>& batches);

private:
    struct Bucket {
        const Material* material = nullptr;
        bool receiveShadows = true;
        int layer = 0;
        std::vector<uint32_t> indices;
    };
    std::vector<Bucket> buckets_;
    size_t used_ = 0;
    size_t last_ = 0;
};

}  // namespace engine
