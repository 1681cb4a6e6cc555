#include "procedural/MeshSurvey.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace procedural {
namespace {

// Sums and areas in double, so a survey does not add float rounding of its own.
struct D3 {
    double x = 0, y = 0, z = 0;

    D3() = default;
    D3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit D3(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    double Dot(const D3& o) const { return x * o.x + y * o.y + z * o.z; }
    D3 Cross(const D3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double Length() const { return std::sqrt(Dot(*this)); }
};

// Positions measured in point tolerances, axis by axis: two corners within 1 on every axis are one point.
std::vector<D3> InTolerances(const engine::Mesh& mesh) {
    const engine::Vector3 tolerance = PointTolerance(mesh);
    auto unit = [](float t) { return t > 0 ? 1.0 / t : 1.0; };  // an axis of zeros stays zero
    const D3 scale{unit(tolerance.x), unit(tolerance.y), unit(tolerance.z)};
    std::vector<D3> scaled;
    scaled.reserve(mesh.vertices.size());
    for (const engine::Vector3& v : mesh.vertices)
        scaled.push_back({v.x * scale.x, v.y * scale.y, v.z * scale.z});
    return scaled;
}

struct Cell {
    int64_t x, y, z;
    bool operator==(const Cell&) const = default;
};
struct CellHash {
    std::size_t operator()(const Cell& c) const {
        return std::hash<int64_t>()((c.x * 73856093) ^ (c.y * 19349663) ^ (c.z * 83492791));
    }
};

// Cells one tolerance wide hold at most one first vertex each: any later vertex in the same cell is one
// point with it. A match may also sit in one of the 26 neighbouring cells.
std::vector<uint32_t> Weld(const std::vector<D3>& scaled) {
    std::vector<uint32_t> ids(scaled.size());
    std::unordered_map<Cell, uint32_t, CellHash> firstInCell;
    firstInCell.reserve(scaled.size());
    for (uint32_t i = 0; i < ids.size(); ++i) {
        const D3& v = scaled[i];
        const Cell home{static_cast<int64_t>(std::floor(v.x)), static_cast<int64_t>(std::floor(v.y)),
                        static_cast<int64_t>(std::floor(v.z))};
        uint32_t match = i;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    auto it = firstInCell.find({home.x + dx, home.y + dy, home.z + dz});
                    if (it == firstInCell.end() || it->second >= match) continue;
                    const D3& w = scaled[it->second];
                    if (std::fabs(w.x - v.x) <= 1 && std::fabs(w.y - v.y) <= 1 && std::fabs(w.z - v.z) <= 1)
                        match = it->second;
                }
        ids[i] = match;
        if (match == i) firstInCell.emplace(home, i);
    }
    return ids;
}

// Triangle t (the index of its first entry) has two corners at one point, or its lowest height (twice
// its area over its longest side) is at most two tolerances: its corners lie on one line.
class ZeroAreaTest {
public:
    explicit ZeroAreaTest(const engine::Mesh& mesh)
        : mesh_(mesh), scaled_(InTolerances(mesh)), ids_(Weld(scaled_)) {}

    bool operator()(std::size_t t) const {
        const uint32_t a = mesh_.triangles[t], b = mesh_.triangles[t + 1], c = mesh_.triangles[t + 2];
        if (ids_[a] == ids_[b] || ids_[b] == ids_[c] || ids_[c] == ids_[a]) return true;
        const D3 &pa = scaled_[a], &pb = scaled_[b], &pc = scaled_[c];
        const double longest = std::max({(pb - pa).Length(), (pc - pb).Length(), (pa - pc).Length()});
        return (pb - pa).Cross(pc - pa).Length() / longest <= 2;
    }
    const std::vector<uint32_t>& Ids() const { return ids_; }

private:
    const engine::Mesh& mesh_;
    std::vector<D3> scaled_;
    std::vector<uint32_t> ids_;
};

}  // namespace

bool FitsInFloats(const engine::Mesh& mesh) {
    auto finite3 = [](const engine::Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    const bool finite =
        std::all_of(mesh.vertices.begin(), mesh.vertices.end(), finite3) &&
        std::all_of(mesh.normals.begin(), mesh.normals.end(), finite3) &&
        std::all_of(mesh.uv.begin(), mesh.uv.end(),
                    [](const engine::Vector2& t) { return std::isfinite(t.x) && std::isfinite(t.y); }) &&
        std::all_of(mesh.colors.begin(), mesh.colors.end(), [](const engine::Color& c) {
            return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
        });
    if (!finite || mesh.vertices.empty()) return finite;
    D3 low(mesh.vertices[0]), high = low;
    for (const engine::Vector3& v : mesh.vertices) {
        low = {std::min<double>(low.x, v.x), std::min<double>(low.y, v.y), std::min<double>(low.z, v.z)};
        high = {std::max<double>(high.x, v.x), std::max<double>(high.y, v.y), std::max<double>(high.z, v.z)};
    }
    const D3 size = high - low;
    return std::max({size.x, size.y, size.z}) <= kLargestMeshSize;
}

engine::Vector3 PointTolerance(const engine::Mesh& mesh) {
    engine::Vector3 largest;
    for (const engine::Vector3& v : mesh.vertices)
        largest = {std::max(largest.x, std::fabs(v.x)), std::max(largest.y, std::fabs(v.y)),
                   std::max(largest.z, std::fabs(v.z))};
    return largest * (8 * FLT_EPSILON);
}

std::vector<uint32_t> WeldPositions(const engine::Mesh& mesh) {
    return Weld(InTolerances(mesh));
}

MeshSurvey SurveyMesh(const engine::Mesh& mesh) {
    MeshSurvey survey;
    const ZeroAreaTest zeroArea(mesh);
    const std::vector<uint32_t>& ids = zeroArea.Ids();
    const D3 origin(mesh.GetBounds().center);  // volumes about the centre lose less to rounding

    std::vector<uint64_t> edges;
    edges.reserve(mesh.triangles.size());
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const uint32_t ia = mesh.triangles[t], ib = mesh.triangles[t + 1], ic = mesh.triangles[t + 2];
        const D3 a = D3(mesh.vertices[ia]) - origin, b = D3(mesh.vertices[ib]) - origin,
                 c = D3(mesh.vertices[ic]) - origin;
        survey.area += (b - a).Cross(c - a).Length() / 2;
        if (zeroArea(t)) {
            ++survey.zeroAreaTriangles;
            continue;
        }
        survey.volume += a.Dot(b.Cross(c)) / 6;
        for (const auto& [from, to] :
             {std::pair{ids[ia], ids[ib]}, std::pair{ids[ib], ids[ic]}, std::pair{ids[ic], ids[ia]}})
            edges.push_back(static_cast<uint64_t>(from) << 32 | to);
    }
    // Edges between welded points, sorted: each run is one directed edge and its number of uses.
    std::sort(edges.begin(), edges.end());
    auto uses = [&](uint64_t edge) {
        const auto [first, last] = std::equal_range(edges.begin(), edges.end(), edge);
        return last - first;
    };
    for (std::size_t i = 0; i < edges.size();) {
        const uint64_t edge = edges[i];
        const auto forward = uses(edge);
        const uint64_t back = (edge << 32) | (edge >> 32);
        const auto backward = uses(back);
        if (forward > backward) survey.openEdges += static_cast<int>(forward - backward);
        i += static_cast<std::size_t>(forward);
    }
    survey.closed = !edges.empty() && survey.openEdges == 0;
    return survey;
}

engine::Mesh WithoutZeroAreaTriangles(const engine::Mesh& mesh) {
    const ZeroAreaTest zeroArea(mesh);
    std::vector<uint32_t> kept;
    kept.reserve(mesh.triangles.size());
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        if (!zeroArea(t)) kept.insert(kept.end(), &mesh.triangles[t], &mesh.triangles[t] + 3);
    if (kept.size() == mesh.triangles.size()) return mesh;

    constexpr uint32_t kUnused = UINT32_MAX;
    std::vector<uint32_t> newIndex(mesh.vertices.size(), kUnused);
    for (const uint32_t i : kept) newIndex[i] = 0;
    engine::Mesh clean(mesh.name);
    auto copyUsed = [&](const auto& from, auto& to) {
        if (from.size() != mesh.vertices.size()) return;
        for (std::size_t i = 0; i < from.size(); ++i)
            if (newIndex[i] != kUnused) to.push_back(from[i]);
    };
    copyUsed(mesh.vertices, clean.vertices);
    copyUsed(mesh.normals, clean.normals);
    copyUsed(mesh.uv, clean.uv);
    copyUsed(mesh.colors, clean.colors);
    uint32_t next = 0;
    for (uint32_t& n : newIndex)
        if (n != kUnused) n = next++;
    for (uint32_t& i : kept) i = newIndex[i];
    clean.triangles = std::move(kept);
    return clean;
}

}  // namespace procedural
