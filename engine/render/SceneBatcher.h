#pragma once
// Turns every mesh renderer into draw calls, one per material: each renderer's mesh is kept transformed
// into world space in one shared vertex list (redone only when its mesh or transform changes), and per
// camera the triangles of the visible renderers are grouped by material into one index list. So a scene
// of hundreds of props sharing a few materials costs a few draw calls, and a still frame only rebuilds the
// index list. Works on the CPU alone; the graphics device uploads the lists.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/MaterialBuckets.h"
#include "engine/geometry/Mesh.h"

namespace engine {

class Frustum;
class Renderer;

class SceneBatcher {
public:
    void Add(Renderer* renderer);
    void Clear();

    // Brings the world-space vertex list up to date with the renderers' meshes and transforms.
    void Update();
    // The visible triangles (objects on a layer in cullingMask whose bounds touch the view) by material.
    void BuildDrawList(const Matrix4x4& viewProjection, uint32_t cullingMask);

    // The triangles of the shadow casters (opaque sub-meshes of renderers with castShadows) that touch the
    // light's view, in one list: the shadow map is one draw call.
    void BuildShadowCasters(const Matrix4x4& lightViewProjection, uint32_t cullingMask);
    const std::vector<uint32_t>& ShadowIndices() const { return shadowIndices_; }
    int CasterCount() const { return casters_; }

    const std::vector<BatchVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<DrawBatch>& Batches() const { return batches_; }
    int RendererCount() const { return static_cast<int>(entries_.size()); }
    int VisibleCount() const { return visible_; }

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
        uint64_t meshVersion = 0;  // 0: transform again
        uint64_t transformVersion = 0;
        uint64_t checkedVersion = 0;  // mesh version whose triangles were checked
        uint32_t first = 0;
        uint32_t count = 0;
        Bounds bounds;
        bool flip = false;      // mirrored by a negative scale: the winding is reversed
        bool drawable = false;  // the triangle list is sound
    };
    void Relayout();
    void TransformEntry(Entry& e, const Renderer& r);
    void MarkDirty(uint32_t begin, uint32_t end);
    // The entry's renderer when it is drawn and seen (layer in the mask, bounds in the frustum), else null.
    const Renderer* Drawable(const Entry& e, uint32_t cullingMask, const Frustum& frustum) const;

    std::vector<Entry> entries_;
    std::vector<BatchVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<uint32_t> shadowIndices_;
    std::vector<DrawBatch> batches_;
    MaterialBuckets buckets_;
    DirtyRange dirty_;
    bool layoutDirty_ = false;
    int visible_ = 0;
    int casters_ = 0;
};

}  // namespace engine
