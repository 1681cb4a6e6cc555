#pragma once
// Turns every mesh renderer into draw calls of two kinds, so that a frame's cost follows what changed and
// never the number of triangles:
//  - Settled renderers (shown, untinted and unmoved for kSettleFrames frames) are baked: their meshes are
//    transformed once into one world-space vertex list and their triangles grouped by material and layer
//    into static batches (and by layer into the shadow map's static batches). The lists are rebuilt only
//    when something baked changes (it moves, is hidden or destroyed, or its materials, layer or shadow
//    flags change); a still frame does no triangle work and uploads nothing.
//  - Every other renderer (moving, newly made, tinted or flashing) is one draw per sub-mesh from its mesh's
//    own buffer with its own model matrix, tint and flash, culled per camera and sorted by material and
//    mesh. Renderers that share a mesh (a zombie's parts, a crowd) share that buffer.
// Works on the CPU alone; the graphics device uploads the lists and the meshes.

#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Object.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/MaterialBuckets.h"

namespace engine {

class Frustum;
class Renderer;

// Where a renderer drawn on its own stands this frame.
struct MeshPlacement {
    glm::mat4 model{1.0f};
    glm::mat3 normal{1.0f};  // the inverse transpose of the model's linear part
    Bounds bounds;           // world space
    bool flip = false;       // mirrored by a negative scale: the winding is reversed
};

// One sub-mesh of a renderer drawn on its own. Valid until the batcher's next Update.
struct MeshDraw {
    const Material* material = nullptr;
    const MeshPtr* mesh = nullptr;
    const MeshPlacement* placement = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Color tint = Color::white;
    Color flash = Color::clear;
    bool receiveShadows = true;
    uint32_t order = 0;  // the order it was found in (blended draws keep it)
};

class SceneBatcher {
public:
    // Frames a renderer must stay unchanged before it joins the static batches.
    static constexpr int kSettleFrames = 30;

    void Add(Renderer* renderer);
    void Clear();

    // Once per frame: follows the renderers' meshes, transforms and states, bakes the settled ones and
    // rebuilds the static batches when something baked changed.
    void Update();
    // The renderers drawn on their own that this camera sees (layer in cullingMask, bounds in the view).
    void BuildDrawList(const Matrix4x4& viewProjection, uint32_t cullingMask);
    // The same for the shadow map: casters drawn on their own with an opaque sub-mesh in the light's view.
    void BuildShadowCasters(const Matrix4x4& lightViewProjection, uint32_t cullingMask);

    // The static lists: baked renderers' world-space vertices, their triangles by material and layer, and
    // the shadow casters' triangles by layer. StaticVersion() changes whenever the index lists are rebuilt.
    const std::vector<BatchVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& StaticIndices() const { return staticIndices_; }
    const std::vector<DrawBatch>& StaticBatches() const { return staticBatches_; }
    const std::vector<uint32_t>& StaticShadowIndices() const { return shadowIndices_; }
    const std::vector<DrawBatch>& StaticShadowBatches() const { return shadowBatches_; }
    uint64_t StaticVersion() const { return staticVersion_; }
    // A static batch is drawn by a camera whose mask holds its layer.
    static bool LayerSeen(uint32_t cullingMask, int layer) {
        return ((cullingMask >> (layer & 31)) & 1u) != 0;
    }

    const std::vector<MeshDraw>& Draws() const { return draws_; }
    const std::vector<MeshDraw>& ShadowDraws() const { return shadowDraws_; }

    int RendererCount() const { return static_cast<int>(entries_.size()); }
    int BakedCount() const { return baked_; }
    // Renderers drawn by the last BuildDrawList: those drawn on their own plus the baked ones on its layers.
    int VisibleCount() const { return visible_; }
    int CasterCount() const { return casters_; }

    // The vertices changed since the last call: everything (the list was laid out anew) or a range.
    struct DirtyRange {
        bool all = false;
        uint32_t begin = 0, end = 0;  // empty when begin == end
    };
    DirtyRange TakeDirty();

private:
    struct Entry {
        Ref<Renderer> renderer;
        MeshPtr mesh;
        uint64_t meshVersion = 0;  // 0: place again
        uint64_t transformVersion = 0;
        uint64_t checkedVersion = 0;  // mesh version whose triangles were checked
        uint64_t bakedKey = 0;        // layer, shadow flags and materials when it was baked
        uint32_t first = 0;           // its range in the static vertex list
        uint32_t count = 0;
        int still = 0;  // frames without a change, up to kSettleFrames
        MeshPlacement placement;
        bool drawable = false;     // the triangle list is sound
        bool baked = false;        // in the static batches
        bool transformed = false;  // its static vertices match its placement
    };
    void Relayout();
    void Follow(Entry& e, const Renderer& r);
    void Place(Entry& e, const Renderer& r);
    void TransformEntry(Entry& e);
    void RebuildStatic();
    void MarkDirty(uint32_t begin, uint32_t end);
    // The entry's renderer when it is drawn on its own and seen (layer in the mask, bounds in the frustum).
    const Renderer* Drawable(const Entry& e, uint32_t cullingMask, const Frustum& frustum) const;

    std::vector<Entry> entries_;
    std::vector<BatchVertex> vertices_;
    std::vector<uint32_t> staticIndices_, shadowIndices_;
    std::vector<DrawBatch> staticBatches_, shadowBatches_;
    std::vector<MeshDraw> draws_, shadowDraws_;
    MaterialBuckets buckets_, shadowBuckets_;
    int bakedPerLayer_[32] = {};
    int castersPerLayer_[32] = {};
    DirtyRange dirty_;
    uint64_t staticVersion_ = 1;
    bool layoutDirty_ = false;
    bool staticDirty_ = false;
    int baked_ = 0;
    int visible_ = 0;
    int casters_ = 0;
};

}  // namespace engine
