#include "engine/render/SceneBatcher.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiBatch.h"

namespace engine {

void SceneBatcher::Add(Renderer* renderer) {
    entries_.push_back({});
    entries_.back().renderer = renderer;
    layoutDirty_ = true;
}

void SceneBatcher::Clear() {
    entries_.clear();
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    dirty_ = {true, 0, 0};
    layoutDirty_ = false;
    visible_ = 0;
}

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

SceneBatcher::DirtyRange SceneBatcher::TakeDirty() {
    DirtyRange d = dirty_;
    dirty_ = {};
    return d;
}

void SceneBatcher::Relayout() {
    std::erase_if(entries_, [](const Entry& e) { return !e.renderer; });
    uint32_t next = 0;
    for (Entry& e : entries_) {
        e.first = next;
        next += e.count;
        e.meshVersion = 0;
    }
    vertices_.resize(next);
    dirty_ = {true, 0, 0};
    layoutDirty_ = false;
}

void SceneBatcher::Update() {
    for (Entry& e : entries_) {
        const Renderer* r = e.renderer.Get();
        if (!r) {
            layoutDirty_ = true;
            continue;
        }
        const MeshPtr& mesh = r->DrawnMesh();
        if (mesh != e.mesh) {
            e.mesh = mesh;
            e.meshVersion = 0;
        }
        const uint32_t count = mesh ? static_cast<uint32_t>(mesh->vertices.size()) : 0;
        if (count != e.count) {
            e.count = count;
            layoutDirty_ = true;
        }
    }
    if (layoutDirty_) Relayout();
    for (Entry& e : entries_) {
        const Renderer* r = e.renderer.Get();
        // Hidden renderers catch up when they are shown again (their versions no longer match).
        if (!r || !e.mesh || !r->IsActiveAndEnabled()) continue;
        if (e.meshVersion != e.mesh->Version() || e.transformVersion != r->GetTransform().Version())
            TransformEntry(e, *r);
    }
}

void SceneBatcher::TransformEntry(Entry& e, const Renderer& r) {
    const Mesh& mesh = *e.mesh;
    if (e.checkedVersion != mesh.Version()) {
        e.checkedVersion = mesh.Version();
        std::string why;
        e.drawable = mesh.IsValid(&why);
        if (!e.drawable)
            Debug::LogWarning("MeshRenderer: mesh '" + mesh.name + "' is broken (" + why +
                              "); it is not drawn");
    }
    const Transform& t = r.GetTransform();
    const glm::mat4& m = t.LocalToWorldMatrix().ToGlm();
    const glm::mat3 linear(m);
    const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
    e.flip = glm::determinant(linear) < 0.0f;

    const uint32_t white = UiBatch::PackColor(Color::white);
    Vector3 lo{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}, hi = -lo;
    BatchVertex* out = vertices_.data() + e.first;
    for (uint32_t i = 0; i < e.count; ++i) {
        const glm::vec3 p = glm::vec3(m * glm::vec4(mesh.vertices[i].ToGlm(), 1.0f));
        BatchVertex& v = out[i];
        v.position = p;
        if (i < mesh.normals.size()) {
            const glm::vec3 n = normalMatrix * mesh.normals[i].ToGlm();
            const float len = glm::length(n);
            v.normal = len > 1e-8f ? Vector3(n / len) : Vector3::zero;
        } else {
            v.normal = Vector3::zero;
        }
        v.uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        v.color = i < mesh.colors.size() ? UiBatch::PackColor(mesh.colors[i]) : white;
        lo = Vector3::Min(lo, v.position);
        hi = Vector3::Max(hi, v.position);
    }
    if (e.count) e.bounds.SetMinMax(lo, hi);
    MarkDirty(e.first, e.first + e.count);
    e.meshVersion = mesh.Version();
    e.transformVersion = t.Version();
}

namespace {

// Appends a sub-mesh's triangles, shifted to the renderer's place in the shared vertex list.
void AppendTriangles(std::vector<uint32_t>& out, const Mesh& mesh, const SubMeshDescriptor& d, uint32_t first,
                     bool flip) {
    const uint32_t* src = mesh.triangles.data() + d.indexStart;
    const uint32_t end = d.indexCount - d.indexCount % 3;
    for (uint32_t i = 0; i < end; i += 3) {
        const uint32_t a = src[i] + first, b = src[i + 1] + first, c = src[i + 2] + first;
        if (flip)
            out.insert(out.end(), {a, c, b});
        else
            out.insert(out.end(), {a, b, c});
    }
}

}  // namespace

const Renderer* SceneBatcher::Drawable(const Entry& e, uint32_t cullingMask, const Frustum& frustum) const {
    const Renderer* r = e.renderer.Get();
    if (!r || !e.drawable || e.count == 0 || !r->IsActiveAndEnabled()) return nullptr;
    if (e.meshVersion == 0) return nullptr;  // not yet transformed
    if (((cullingMask >> (r->GetGameObject().Layer() & 31)) & 1u) == 0) return nullptr;
    if (!frustum.Intersects(e.bounds)) return nullptr;
    return r;
}

void SceneBatcher::BuildDrawList(const Matrix4x4& viewProjection, uint32_t cullingMask) {
    const Frustum frustum(viewProjection);
    buckets_.Begin();
    visible_ = 0;
    for (const Entry& e : entries_) {
        const Renderer* r = Drawable(e, cullingMask, frustum);
        if (!r) continue;
        ++visible_;
        const Mesh& mesh = *e.mesh;
        for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
            const Material* material = r->MaterialForSubMesh(sub);
            if (!material) continue;
            const SubMeshDescriptor d = mesh.GetSubMesh(sub);
            if (d.indexCount < 3) continue;
            AppendTriangles(buckets_.IndicesFor(material, r->receiveShadows), mesh, d, e.first, e.flip);
        }
    }
    buckets_.Finish(indices_, batches_);
}

void SceneBatcher::BuildShadowCasters(const Matrix4x4& lightViewProjection, uint32_t cullingMask) {
    const Frustum frustum(lightViewProjection);
    shadowIndices_.clear();
    casters_ = 0;
    for (const Entry& e : entries_) {
        const Renderer* r = Drawable(e, cullingMask, frustum);
        if (!r || !r->castShadows) continue;
        ++casters_;
        const Mesh& mesh = *e.mesh;
        for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
            const Material* material = r->MaterialForSubMesh(sub);
            if (!material || material->IsBlended()) continue;
            const SubMeshDescriptor d = mesh.GetSubMesh(sub);
            if (d.indexCount >= 3) AppendTriangles(shadowIndices_, mesh, d, e.first, e.flip);
        }
    }
}

}  // namespace engine
