#include "procedural/MeshSurvey.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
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
// An open-addressing map from a cell to the first of the representatives in it: the look-ups stay in one
// flat array instead of chasing the nodes of a standard map.
class CellTable {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    explicit CellTable(std::size_t count) {
        std::size_t capacity = 16;
        while (capacity < 2 * count) capacity *= 2;
        cells_.resize(capacity);
        heads_.assign(capacity, kNone);
        mask_ = capacity - 1;
    }
    uint32_t Find(const Cell& cell) const { return heads_[SlotOf(cell)]; }
    // The head of the cell's list, to be set; a cell not seen before gets an empty list.
    uint32_t& Head(const Cell& cell) {
        const std::size_t slot = SlotOf(cell);
        cells_[slot] = cell;
        return heads_[slot];
    }

private:
    std::size_t SlotOf(const Cell& c) const {
        uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull ^
                     static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full ^
                     static_cast<uint64_t>(c.z) * 0x165667B19E3779F9ull;
        h ^= h >> 29;
        std::size_t slot = static_cast<std::size_t>(h) & mask_;
        while (heads_[slot] != kNone && !(cells_[slot] == c)) slot = (slot + 1) & mask_;
        return slot;
    }
    std::vector<Cell> cells_;
    std::vector<uint32_t> heads_;
    std::size_t mask_ = 0;
};

// Representatives (vertices that matched no earlier one) are listed by cells two tolerances wide, so a
// vertex's matches, within 1 on every axis, lie in at most two cells per axis: eight look-ups.
std::vector<uint32_t> Weld(const std::vector<D3>& scaled) {
    std::vector<uint32_t> ids(scaled.size()), next(scaled.size(), CellTable::kNone);
    CellTable lists(scaled.size());
    auto cellOf = [](double c) { return static_cast<int64_t>(std::floor(c / 2)); };
    for (uint32_t i = 0; i < ids.size(); ++i) {
        const D3& v = scaled[i];
        uint32_t match = i;
        for (int64_t x = cellOf(v.x - 1); x <= cellOf(v.x + 1); ++x)
            for (int64_t y = cellOf(v.y - 1); y <= cellOf(v.y + 1); ++y)
                for (int64_t z = cellOf(v.z - 1); z <= cellOf(v.z + 1); ++z)
                    for (uint32_t r = lists.Find({x, y, z}); r != CellTable::kNone; r = next[r]) {
                        const D3& w = scaled[r];
                        if (r < match && std::fabs(w.x - v.x) <= 1 && std::fabs(w.y - v.y) <= 1 &&
                            std::fabs(w.z - v.z) <= 1)
                            match = r;
                    }
        ids[i] = match;
        if (match == i) {
            uint32_t& head = lists.Head({cellOf(v.x), cellOf(v.y), cellOf(v.z)});
            next[i] = head;
            head = i;
        }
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

    // Each edge between two welded points p < q, filed by the way it runs: p to q, or q to p.
    std::vector<uint64_t> upward, downward;
    upward.reserve(mesh.triangles.size());
    downward.reserve(mesh.triangles.size());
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
            (from < to ? upward : downward)
                .push_back(static_cast<uint64_t>(std::min(from, to)) << 32 | std::max(from, to));
    }
    // Both lists sorted and walked side by side: an edge used n times one way and m times the other
    // leaves |n - m| uses unmatched.
    std::sort(upward.begin(), upward.end());
    std::sort(downward.begin(), downward.end());
    std::size_t u = 0, d = 0;
    while (u < upward.size() || d < downward.size()) {
        const uint64_t edge =
            d == downward.size() || (u < upward.size() && upward[u] < downward[d]) ? upward[u] : downward[d];
        std::size_t up = 0, down = 0;
        for (; u < upward.size() && upward[u] == edge; ++u) ++up;
        for (; d < downward.size() && downward[d] == edge; ++d) ++down;
        survey.openEdges += static_cast<int>(up > down ? up - down : down - up);
    }
    survey.closed = !upward.empty() && survey.openEdges == 0;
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
