/*
 * Sorts mesh renderers into settled ones, baked in world space into shared vertex and index lists,
 * and the rest, drawn one by one with their own matrices. Update must run first each frame: it
 * finds changed meshes, lays out the vertex list again if needed, follows each renderer's state
 * and rebuilds the static batches when one of them changed. BuildDrawList and BuildShadowCasters
 * then gather the unbaked renderers that a camera or light sees. Each entry owns the range of
 * vertices_ from first to first + count, whether it is baked or not.
 */
#include "engine/render/SceneBatcher.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiBatch.h"

namespace engine {

namespace {

// What a baked renderer's batches depend on besides its mesh and transform.
uint64_t StaticKey(const Renderer& r, const Mesh& mesh) {
    // Bits 0 to 4 hold the layer, bit 5 casting and bit 6 receiving: layer 3 with both on starts
    // as 3 + 32 + 64 = 99.
    uint64_t key = static_cast<uint64_t>(r.GetGameObject().Layer() & 31) | (r.castShadows ? 32u : 0u) |
                   (r.receiveShadows ? 64u : 0u);
    // Multiplying before mixing in each pointer makes the order count, so swapping two sub-meshes'
    // materials normally changes the key too.
    for (int sub = 0; sub < mesh.SubMeshCount(); ++sub)
        key = key * 1000003u ^ reinterpret_cast<uintptr_t>(r.MaterialForSubMesh(sub));
    return key;
}

// Baked vertices carry no tint or flash, so a renderer using either has to be drawn on its own.
bool Plain(const Renderer& r) {
    return r.tint == Color::white && r.flash.a <= 0.0f;
}

// The sub-mesh's whole triangles.
uint32_t TriangleIndexCount(const SubMeshDescriptor& d) {
    // Leftover indices are dropped: 8 become 6.
    return d.indexCount - d.indexCount % 3;
}

// Appends a sub-mesh's triangles, shifted to the renderer's place in the shared vertex list.
void AppendTriangles(std::vector<uint32_t>& out, const Mesh& mesh, const SubMeshDescriptor& d, uint32_t first,
                     bool flip) {
    // Mesh indices count from the mesh's own first vertex. With first = 100, the triangle 0, 1, 2
    // becomes 100, 101, 102, or 100, 102, 101 when flipped.
    const uint32_t* src = mesh.triangles.data() + d.indexStart;
    const uint32_t end = TriangleIndexCount(d);
    for (uint32_t i = 0; i < end; i += 3) {
        const uint32_t a = src[i] + first, b = src[i + 1] + first, c = src[i + 2] + first;
        // A mirroring transform reverses the winding; swapping two corners turns the front faces
        // outwards again.
        if (flip)
            out.insert(out.end(), {a, c, b});
        else
            out.insert(out.end(), {a, b, c});
    }
}

}  // namespace

void SceneBatcher::Add(Renderer* renderer) {
    entries_.push_back({});
    entries_.back().renderer = renderer;
    // The entry has no place in the vertex list until the next Update lays it out.
    layoutDirty_ = true;
}

void SceneBatcher::Clear() {
    entries_.clear();
    vertices_.clear();
    staticIndices_.clear();
    shadowIndices_.clear();
    staticBatches_.clear();
    shadowBatches_.clear();
    draws_.clear();
    shadowDraws_.clear();
    std::fill(std::begin(bakedPerLayer_), std::end(bakedPerLayer_), 0);
    std::fill(std::begin(castersPerLayer_), std::end(castersPerLayer_), 0);
    dirty_ = {true, 0, 0};
    // Counted up rather than reset, so a version noted before the clear does not match the emptied
    // batches.
    ++staticVersion_;
    layoutDirty_ = false;
    staticDirty_ = false;
    baked_ = visible_ = casters_ = 0;
}

// Keeps one range that spans all changes: 10 to 20 and then 50 to 60 gives 10 to 60, untouched
// vertices between them included. Once everything is marked, a smaller range adds nothing.
void SceneBatcher::MarkDirty(uint32_t begin, uint32_t end) {
    if (dirty_.all || begin == end) return;
    if (dirty_.begin == dirty_.end) {
        dirty_.begin = begin;
        dirty_.end = end;
    } else {
        dirty_.begin = std::min(dirty_.begin, begin);
        dirty_.end = std::max(dirty_.end, end);
    }
}

// Hands the pending range over and resets the record, so the caller must act on what it receives.
SceneBatcher::DirtyRange SceneBatcher::TakeDirty() {
    DirtyRange d = dirty_;
    dirty_ = {};
    return d;
}

// Drops dead renderers and packs the remaining ranges end to end: counts of 24, 25 and 24 start at
// 0, 24 and 49, for 73 vertices in all. Baked indices are absolute positions in this list, so the
// vertices and the static batches both have to be made again.
void SceneBatcher::Relayout() {
    std::erase_if(entries_, [](const Entry& e) { return !e.renderer; });
    uint32_t next = 0;
    for (Entry& e : entries_) {
        e.first = next;
        next += e.count;
        e.transformed = false;
    }
    vertices_.resize(next);
    dirty_ = {true, 0, 0};
    layoutDirty_ = false;
    staticDirty_ = true;
}

void SceneBatcher::Update() {
    for (Entry& e : entries_) {
        const Renderer* r = e.renderer.Get();
        if (!r) {
            // Forces the relayout below, which removes this entry before the second loop
            // dereferences its handle.
            layoutDirty_ = true;
            continue;
        }
        const MeshPtr& mesh = r->DrawnMesh();
        if (mesh != e.mesh) {
            e.mesh = mesh;
            // Another mesh may happen to have the same version number, so the old one is forgotten
            // to force a new placement.
            e.meshVersion = 0;
        }
        // A renderer without a mesh keeps its entry but takes up no vertices.
        const uint32_t count = mesh ? static_cast<uint32_t>(mesh->vertices.size()) : 0;
        if (count != e.count) {
            e.count = count;
            layoutDirty_ = true;
        }
    }
    if (layoutDirty_) Relayout();
    // Runs after the relayout, when every entry has a live renderer and its final range.
    for (Entry& e : entries_) Follow(e, *e.renderer.Get());
    if (staticDirty_) RebuildStatic();
}

void SceneBatcher::Follow(Entry& e, const Renderer& r) {
    if (!e.mesh || e.count == 0 || !r.IsActiveAndEnabled()) {
        // Hidden renderers catch up when they are shown again (their versions no longer match).
        if (e.baked) e.baked = false, staticDirty_ = true;
        return;
    }
    const Mesh& mesh = *e.mesh;
    // Checked once per mesh version, so a broken mesh does not log its warning on every frame.
    if (e.checkedVersion != mesh.Version()) {
        e.checkedVersion = mesh.Version();
        std::string why;
        e.drawable = mesh.IsValid(&why);
        if (!e.drawable)
            Debug::LogWarning("MeshRenderer: mesh '" + mesh.name + "' is broken (" + why +
                              "); it is not drawn");
    }
    const bool changed = e.meshVersion != mesh.Version() || e.transformVersion != r.GetTransform().Version();
    if (changed) {
        Place(e, r);
        // The count of quiet updates starts over, so something that keeps moving is never baked
        // and does not cause a rebuild each frame.
        e.still = 0;
    } else if (e.still < kSettleFrames) {
        ++e.still;
    }
    const bool plain = Plain(r);
    if (e.baked) {
        // Once out of the batches, the entry is drawn singly until it settles again.
        if (changed || !plain || !e.drawable) {
            e.baked = false;
            staticDirty_ = true;
        } else if (const uint64_t key = StaticKey(r, mesh); key != e.bakedKey) {
            // Only the grouping changed. The entry stays baked and its transformed vertices are
            // reused.
            e.bakedKey = key;
            staticDirty_ = true;
        }
    } else if (plain && e.drawable && e.still >= kSettleFrames) {
        e.baked = true;
        e.bakedKey = StaticKey(r, mesh);
        staticDirty_ = true;
    }
}

void SceneBatcher::Place(Entry& e, const Renderer& r) {
    const Transform& t = r.GetTransform();
    MeshPlacement& p = e.placement;
    p.model = t.LocalToWorldMatrix().ToGlm();
    const glm::mat3 linear(p.model);
    // The inverse transpose keeps normals perpendicular under uneven scale. With x doubled, normal
    // (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the edge (1, -1, 0), which became
    // (2, -1, 0).
    p.normal = glm::inverseTranspose(linear);
    // A negative determinant means mirroring, such as a scale of -1 on one axis; two mirrored axes
    // cancel out.
    p.flip = glm::determinant(linear) < 0.0f;
    // The mesh's box turned into world space: the centre moves, the extents grow by |linear|.
    const Bounds& local = e.mesh->GetBounds();
    const glm::vec3 c = glm::vec3(p.model * glm::vec4(local.center.ToGlm(), 1.0f));
    const glm::vec3 x = local.extents.ToGlm();
    glm::vec3 ext(0.0f);
    // Absolute values give the box that holds every turned corner. Half extents of 0.5 turned 45
    // degrees about y reach about 0.354 + 0.354 = 0.707 along x and z.
    for (int col = 0; col < 3; ++col) ext += glm::abs(linear[col]) * x[col];
    p.bounds = Bounds(Vector3(c), Vector3(ext * 2.0f));
    e.meshVersion = e.mesh->Version();
    e.transformVersion = t.Version();
    // The shared vertices still show the old placement; they are redone only if the entry gets
    // baked.
    e.transformed = false;
}

// Writes the entry's world-space vertices into its own range. Needs a current placement and a
// vertex list sized by Relayout.
void SceneBatcher::TransformEntry(Entry& e) {
    const Mesh& mesh = *e.mesh;
    const glm::mat4& m = e.placement.model;
    const glm::mat3& normalMatrix = e.placement.normal;
    const uint32_t white = UiBatch::PackColor(Color::white);
    BatchVertex* out = vertices_.data() + e.first;
    for (uint32_t i = 0; i < e.count; ++i) {
        BatchVertex& v = out[i];
        v.position = Vector3(glm::vec3(m * glm::vec4(mesh.vertices[i].ToGlm(), 1.0f)));
        if (i < mesh.normals.size()) {
            const glm::vec3 n = normalMatrix * mesh.normals[i].ToGlm();
            const float len = glm::length(n);
            // Normals of almost no length stay zero instead of being divided by a number near
            // zero.
            v.normal = len > 1e-8f ? Vector3(n / len) : Vector3::zero;
        } else {
            v.normal = Vector3::zero;
        }
        // Meshes may have fewer uvs or colours than vertices; the rest get a default uv and white.
        v.uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        v.color = i < mesh.colors.size() ? UiBatch::PackColor(mesh.colors[i]) : white;
    }
    MarkDirty(e.first, e.first + e.count);
    e.transformed = true;
}

// Regroups all baked entries from scratch, yet transforms only those whose vertices are out of
// date, so a material change costs no vertex work.
void SceneBatcher::RebuildStatic() {
    buckets_.Begin();
    shadowBuckets_.Begin();
    std::fill(std::begin(bakedPerLayer_), std::end(bakedPerLayer_), 0);
    std::fill(std::begin(castersPerLayer_), std::end(castersPerLayer_), 0);
    baked_ = 0;
    for (Entry& e : entries_) {
        if (!e.baked) continue;
        if (!e.transformed) TransformEntry(e);
        const Renderer& r = *e.renderer.Get();
        // Masked to 0..31 to stay inside the per-layer arrays.
        const int layer = r.GetGameObject().Layer() & 31;
        ++bakedPerLayer_[layer];
        castersPerLayer_[layer] += r.castShadows ? 1 : 0;
        ++baked_;
        const Mesh& mesh = *e.mesh;
        for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
            const Material* material = r.MaterialForSubMesh(sub);
            const SubMeshDescriptor d = mesh.GetSubMesh(sub);
            if (!material || d.indexCount < 3) continue;
            AppendTriangles(buckets_.IndicesFor(material, r.receiveShadows, layer), mesh, d, e.first,
                            e.placement.flip);
            // Shadow triangles are requested with no material and a fixed flag, so opaque casters
            // on a layer are grouped together whatever their materials.
            if (r.castShadows && !material->IsBlended())
                AppendTriangles(shadowBuckets_.IndicesFor(nullptr, true, layer), mesh, d, e.first,
                                e.placement.flip);
        }
    }
    buckets_.Finish(staticIndices_, staticBatches_);
    shadowBuckets_.Finish(shadowIndices_, shadowBatches_);
    ++staticVersion_;
    staticDirty_ = false;
}

// Returns the renderer if it has to be drawn singly in this view, or null. Baked entries are
// refused because their triangles are already in the static batches and would be drawn twice.
const Renderer* SceneBatcher::Drawable(const Entry& e, uint32_t cullingMask, const Frustum& frustum) const {
    const Renderer* r = e.renderer.Get();
    if (!r || e.baked || !e.drawable || e.count == 0 || !r->IsActiveAndEnabled()) return nullptr;
    if (e.meshVersion == 0) return nullptr;  // not yet placed
    if (!LayerSeen(cullingMask, r->GetGameObject().Layer())) return nullptr;
    if (!frustum.Intersects(e.placement.bounds)) return nullptr;
    return r;
}

void SceneBatcher::BuildDrawList(const Matrix4x4& viewProjection, uint32_t cullingMask) {
    const Frustum frustum(viewProjection);
    draws_.clear();
    visible_ = 0;
    // Baked renderers are counted by layer alone, with no frustum test, so visible_ can include
    // some outside the view.
    for (int layer = 0; layer < 32; ++layer)
        if (LayerSeen(cullingMask, layer)) visible_ += bakedPerLayer_[layer];
    for (const Entry& e : entries_) {
        const Renderer* r = Drawable(e, cullingMask, frustum);
        if (!r) continue;
        ++visible_;
        const Mesh& mesh = *e.mesh;
        for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
            const Material* material = r->MaterialForSubMesh(sub);
            const SubMeshDescriptor d = mesh.GetSubMesh(sub);
            if (!material || d.indexCount < 3) continue;
            // The draw points into the entry itself, so the list is valid only until entries_
            // changes; build it again after adding renderers or updating.
            draws_.push_back({material, &e.mesh, &e.placement, static_cast<uint32_t>(d.indexStart),
                              TriangleIndexCount(d), r->tint, r->flash, r->receiveShadows,
                              static_cast<uint32_t>(draws_.size())});
        }
    }
    // Opaque draws grouped by material and mesh (fewer state changes); blended ones in the order found.
    std::sort(draws_.begin(), draws_.end(), [](const MeshDraw& a, const MeshDraw& b) {
        const bool ab = a.material->IsBlended(), bb = b.material->IsBlended();
        // Opaque draws come before blended ones.
        if (ab != bb) return bb;
        // std::sort does not keep equal items in place, so the recorded order decides between
        // draws of the same group.
        if (ab || (a.material == b.material && a.mesh->get() == b.mesh->get())) return a.order < b.order;
        if (a.material != b.material) return a.material < b.material;
        return a.mesh->get() < b.mesh->get();
    });
}

// Must follow Update, like the camera's list, but culls against the light's view and leaves the
// draws in entry order.
void SceneBatcher::BuildShadowCasters(const Matrix4x4& lightViewProjection, uint32_t cullingMask) {
    const Frustum frustum(lightViewProjection);
    shadowDraws_.clear();
    casters_ = 0;
    for (int layer = 0; layer < 32; ++layer)
        if (LayerSeen(cullingMask, layer)) casters_ += castersPerLayer_[layer];
    for (const Entry& e : entries_) {
        const Renderer* r = Drawable(e, cullingMask, frustum);
        if (!r || !r->castShadows) continue;
        ++casters_;
        const Mesh& mesh = *e.mesh;
        for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
            const Material* material = r->MaterialForSubMesh(sub);
            const SubMeshDescriptor d = mesh.GetSubMesh(sub);
            if (!material || material->IsBlended() || d.indexCount < 3) continue;
            // Tint and flash are passed as neutral values whatever the renderer has set.
            shadowDraws_.push_back({material, &e.mesh, &e.placement, static_cast<uint32_t>(d.indexStart),
                                    TriangleIndexCount(d), Color::white, Color::clear, true,
                                    static_cast<uint32_t>(shadowDraws_.size())});
        }
    }
}

}  // namespace engine
