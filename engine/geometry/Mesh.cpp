/*
 * Keeps a triangle mesh consistent while its arrays are replaced, split into sub-meshes, merged or
 * measured. Both triangle setters run TriangleProblem before anything is written, and IsValid
 * applies the same test to the stored list. The methods that edit the mesh raise the version
 * through MarkChanged, which also makes the cached box stale. Those that refresh the box do so
 * after raising the version, so the box is stamped with the new number. Splicing and shrinking
 * rely on the sub-mesh ranges lying back to back in list order.
 */
#include "engine/geometry/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> positions) {
    vertices = std::move(positions);
    MarkChanged();
    RecalculateBounds();
}

void Mesh::SetNormals(std::vector<Vector3> values) {
    normals = std::move(values);
    MarkChanged();
}

void Mesh::SetUVs(std::vector<Vector2> values) {
    uv = std::move(values);
    MarkChanged();
}

void Mesh::SetColors(std::vector<Color> values) {
    colors = std::move(values);
    MarkChanged();
}

// Returns a string literal, so the caller never frees it. The tests run in a fixed order and the
// first failure is the one reported. Empty per-vertex arrays pass, and so does an empty index
// list.
const char* Mesh::TriangleProblem(const std::vector<uint32_t>& indices) const {
    const size_t n = vertices.size();
    if (indices.size() % 3 != 0) return "the index count is not a multiple of three";
    if (std::any_of(indices.begin(), indices.end(), [n](uint32_t i) { return i >= n; }))
        return "an index is out of range";
    if ((!normals.empty() && normals.size() != n) || (!uv.empty() && uv.size() != n) ||
        (!colors.empty() && colors.size() != n))
        return "a per-vertex array differs in length from the positions";
    return nullptr;
}

bool Mesh::CheckTriangles(const std::vector<uint32_t>& indices) const {
    const char* problem = TriangleProblem(indices);
    if (!problem) return true;
    Debug::LogError(std::string("Mesh.SetTriangles: ") + problem + "; triangles not set (mesh '" + name +
                    "')");
    return false;
}

bool Mesh::SetTriangles(std::vector<uint32_t> indices) {
    if (!CheckTriangles(indices)) return false;
    triangles = std::move(indices);
    // Old ranges describe the replaced list, so they go; without ranges the new list counts as one
    // sub-mesh.
    subMeshes_.clear();
    MarkChanged();
    RecalculateBounds();
    return true;
}

bool Mesh::SetTriangles(const std::vector<uint32_t>& indices, int subMesh) {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        Debug::LogError("Mesh.SetTriangles: no such sub-mesh; triangles not set (mesh '" + name + "')");
        return false;
    }
    if (!CheckTriangles(indices)) return false;
    // Without stored ranges the only index that got this far is 0, which covers the whole list, so
    // this is a full replacement.
    if (subMeshes_.empty()) return SetTriangles(indices);

    const SubMeshDescriptor old = GetSubMesh(subMesh);
    auto first = triangles.begin() + old.indexStart;
    triangles.erase(first, first + old.indexCount);
    triangles.insert(triangles.begin() + old.indexStart, indices.begin(), indices.end());
    // Ranges after the replaced one move by the change in length. With ranges {0,6} and {6,3},
    // giving sub-mesh 0 three indices makes the shift -3, and the second range becomes {3,3}. The
    // difference is signed because the list may shrink.
    const int64_t shift = static_cast<int64_t>(indices.size()) - static_cast<int64_t>(old.indexCount);
    subMeshes_[subMesh] = {old.indexStart, static_cast<uint32_t>(indices.size())};
    for (size_t i = subMesh + 1; i < subMeshes_.size(); ++i)
        subMeshes_[i].indexStart = static_cast<uint32_t>(subMeshes_[i].indexStart + shift);
    MarkChanged();
    RecalculateBounds();
    return true;
}

int Mesh::SubMeshCount() const {
    return subMeshes_.empty() ? 1 : static_cast<int>(subMeshes_.size());
}

// A count below 1 is treated as 1. Growing never touches the triangles, while shrinking cuts the
// list at the end of the last range kept: {0,6}, {6,3}, {9,3} reduced to two leaves 9 indices.
void Mesh::SetSubMeshCount(int count) {
    count = std::max(count, 1);
    if (count == SubMeshCount()) return;
    // The implicit whole-list range has to be written down before others can follow it. With 6
    // indices and a count of 3 the result is {0,6}, {6,0}, {6,0}.
    if (subMeshes_.empty()) subMeshes_.push_back({0, static_cast<uint32_t>(triangles.size())});
    if (count < static_cast<int>(subMeshes_.size())) {
        subMeshes_.resize(count);
        const SubMeshDescriptor last = GetSubMesh(count - 1);
        triangles.resize(last.indexStart + last.indexCount);
    } else {
        const uint32_t end = static_cast<uint32_t>(triangles.size());
        subMeshes_.resize(count, SubMeshDescriptor{end, 0});
    }
    // A single sub-mesh goes back to the implicit form, so it keeps covering the whole list if
    // `triangles` is later edited directly.
    if (count == 1) subMeshes_.clear();
    MarkChanged();
}

SubMeshDescriptor Mesh::GetSubMesh(int subMesh) const {
    const uint32_t total = static_cast<uint32_t>(triangles.size());
    if (subMeshes_.empty()) return subMesh == 0 ? SubMeshDescriptor{0, total} : SubMeshDescriptor{};
    if (subMesh < 0 || subMesh >= static_cast<int>(subMeshes_.size())) return {};
    // The list may have been edited directly: never hand out a range past its end.
    SubMeshDescriptor d = subMeshes_[subMesh];
    // The start is clamped first so that the subtraction below cannot wrap around. A range {9,6}
    // over 12 indices comes out as {9,3}, and {15,3} as {12,0}.
    d.indexStart = std::min(d.indexStart, total);
    d.indexCount = std::min(d.indexCount, total - d.indexStart);
    return d;
}

std::vector<uint32_t> Mesh::GetTriangles(int subMesh) const {
    const SubMeshDescriptor d = GetSubMesh(subMesh);
    return {triangles.begin() + d.indexStart, triangles.begin() + d.indexStart + d.indexCount};
}

// The cross products are summed before being normalised, so a face with twice the area pulls a
// shared vertex twice as strongly. Triangles with an index out of range are skipped, since
// `triangles` can be filled without passing the setters' check.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        Vector3 n =
            Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);  // length = 2 x area
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = n.Normalized();
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    ComputeBounds();
}

// Const so that GetBounds can refresh the box on demand; it writes only the mutable cache. The
// fingerprint is stored before the early return, so an empty mesh counts as up to date too.
void Mesh::ComputeBounds() const {
    boundsVersion_ = version_;
    boundsData_ = vertices.data();
    boundsCount_ = vertices.size();
    if (vertices.empty()) {
        bounds_ = Bounds{};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

const Bounds& Mesh::GetBounds() const {
    // The setters keep the fingerprint current; a direct assignment to `vertices` changes its buffer and an
    // in-place edit is announced by MarkChanged.
    if (boundsData_ != vertices.data() || boundsCount_ != vertices.size() || boundsVersion_ != version_)
        ComputeBounds();
    return bounds_;
}

// The name stays, and the version goes up rather than back to its start, so a user comparing
// versions sees the change.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    subMeshes_.clear();
    MarkChanged();
    RecalculateBounds();
}

// Positions are tested for NaN and infinity only when the indices and array lengths passed. `why`
// is left untouched for a valid mesh.
bool Mesh::IsValid(std::string* why) const {
    const char* problem = TriangleProblem(triangles);
    if (!problem && std::any_of(vertices.begin(), vertices.end(), [](const Vector3& v) {
            return !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z);
        }))
        problem = "a vertex is not a finite number";
    if (problem && why) *why = problem;
    return problem == nullptr;
}

// Everything is gathered in local arrays and moved in at the end, so this mesh may itself be one
// of the parts. Parts without a mesh are skipped, and an empty list leaves an empty mesh.
void Mesh::CombineMeshes(const std::vector<CombineInstance>& parts) {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> tex;
    std::vector<Color> col;
    std::vector<uint32_t> idx;
    bool anyColors = false;
    // One coloured part means every vertex needs a colour, or the array would be shorter than the
    // positions. With no coloured part the array stays empty.
    for (const auto& part : parts)
        if (part.mesh && !part.mesh->colors.empty()) anyColors = true;
    for (const auto& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        // The number of vertices already gathered is the offset for this part's indices. After a
        // first part of 4 vertices, triangle 0, 1, 2 of the second becomes 4, 5, 6.
        const uint32_t base = static_cast<uint32_t>(pos.size());
        const size_t n = m.vertices.size();
        for (size_t i = 0; i < n; ++i) {
            pos.push_back(part.transform.MultiplyPoint3x4(m.vertices[i]));
            nrm.push_back(i < m.normals.size() ? part.transform.MultiplyVector(m.normals[i]).Normalized()
                                               : Vector3::zero);
            tex.push_back(i < m.uv.size() ? m.uv[i] : Vector2{});
            if (anyColors) col.push_back(i < m.colors.size() ? m.colors[i] : Color::white);
        }
        // A triangle with a dangling index is left out rather than pointing into another part.
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            const uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
            if (a >= n || b >= n || c >= n) continue;
            idx.insert(idx.end(), {base + a, base + b, base + c});
        }
    }
    vertices = std::move(pos);
    normals = std::move(nrm);
    uv = std::move(tex);
    colors = std::move(col);
    triangles = std::move(idx);
    subMeshes_.clear();
    MarkChanged();
    RecalculateBounds();
}

}  // namespace engine
