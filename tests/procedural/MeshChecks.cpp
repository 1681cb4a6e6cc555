/*
 * Measures and asserts the geometry of indexed triangle meshes for tests, walking the index list
 * three entries at a time. Positions are widened to double, and one cross product per triangle
 * supplies its area, its facing and the test for having no area. The edge check first welds
 * vertices at the same position, because seams and hard edges duplicate them, and then pairs
 * directed edges. Measures such as Area index vertices without bounds checks, so ExpectWellFormed
 * belongs before them.
 */
#include "MeshChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <unordered_map>

#include "procedural/PrimitiveMesh.h"

namespace meshcheck {
namespace {

struct D3 {
    double x, y, z;
};
D3 ToD(const Vector3& v) {
    return {v.x, v.y, v.z};
}
D3 Sub(const D3& a, const D3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 Cross(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const D3& a, const D3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(const D3& a) {
    return std::sqrt(Dot(a, a));
}

// Returns (b - a) x (c - a) unnormalised: it points to the side the winding faces, and its length
// is twice the area. t is an offset into triangles, so the second triangle is t = 3.
D3 FaceCross(const Mesh& m, std::size_t t) {
    const D3 a = ToD(m.vertices[m.triangles[t]]), b = ToD(m.vertices[m.triangles[t + 1]]),
             c = ToD(m.vertices[m.triangles[t + 2]]);
    return Cross(Sub(b, a), Sub(c, a));
}

// Welds points within tolerance: a hash grid of cells the size of the tolerance, searching the 27 cells
// around each point so two points straddling a cell border still meet.
std::vector<int> Weld(const std::vector<Vector3>& points, double tolerance, int* count) {
    struct Key {
        long long x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const {
            return std::hash<long long>()(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
        }
    };
    std::unordered_map<Key, std::vector<int>, Hash> cells;
    std::vector<int> id(points.size());
    // The first point of each group stands for it and never moves, so chains cannot drift: with
    // tolerance 1, points at 0, 0.8 and 1.6 get ids 0, 0 and 1.
    std::vector<Vector3> representatives;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3& p = points[i];
        // With tolerance 1e-5, an x of 1.4e-5 rounds to cell 1 and 1.6e-5 to cell 2, though they
        // lie only 2e-6 apart.
        const Key key{std::llround(p.x / tolerance), std::llround(p.y / tolerance),
                      std::llround(p.z / tolerance)};
        int found = -1;
        for (long long dx = -1; dx <= 1 && found < 0; ++dx)
            for (long long dy = -1; dy <= 1 && found < 0; ++dy)
                for (long long dz = -1; dz <= 1 && found < 0; ++dz) {
                    auto it = cells.find({key.x + dx, key.y + dy, key.z + dz});
                    if (it == cells.end()) continue;
                    // The break leaves only this innermost loop; the found < 0 conditions end the
                    // outer three. The first match wins, which need not be the nearest.
                    for (int r : it->second)
                        if (Length(Sub(ToD(representatives[r]), ToD(p))) <= tolerance) {
                            found = r;
                            break;
                        }
                }
        if (found < 0) {
            found = static_cast<int>(representatives.size());
            representatives.push_back(p);
            cells[key].push_back(found);
        }
        id[i] = found;
    }
    *count = static_cast<int>(representatives.size());
    return id;
}

}  // namespace

void ExpectWellFormed(const Mesh& m) {
    // The length checks come first because the loops below index normals and uv by vertex number.
    // A failed ASSERT leaves only this function, not the calling test.
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    for (uint32_t i : m.triangles) ASSERT_LT(i, m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(std::isfinite(m.vertices[i][k])) << "vertex " << i;
            ASSERT_TRUE(std::isfinite(m.normals[i][k])) << "normal " << i;
        }
        ASSERT_TRUE(std::isfinite(m.uv[i].x) && std::isfinite(m.uv[i].y)) << "uv " << i;
    }
}

EdgeReport CheckEdges(const Mesh& m, std::size_t first, std::size_t count) {
    const std::size_t end = count == 0 ? m.vertices.size() : first + count;
    EdgeReport report;
    const std::vector<Vector3> points(m.vertices.begin() + static_cast<std::ptrdiff_t>(first),
                                      m.vertices.begin() + static_cast<std::ptrdiff_t>(end));
    const std::vector<int> welded = Weld(points, 1e-5, &report.weldedVertices);
    // welded starts at vertex first, so mesh indices are shifted down. An index below first would
    // wrap around, which is why the range check precedes these calls.
    auto id = [&](uint32_t index) { return welded[index - first]; };
    std::map<std::pair<int, int>, int> edges;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        bool inside = true;
        for (int k = 0; k < 3; ++k) inside &= m.triangles[t + k] >= first && m.triangles[t + k] < end;
        if (!inside) continue;
        const int corner[3] = {id(m.triangles[t]), id(m.triangles[t + 1]), id(m.triangles[t + 2])};
        // A triangle with two corners welded together has no area and adds no surface.
        if (corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0]) continue;
        // In a consistently wound closed surface each directed edge is met once and its reverse
        // once. Triangles 0, 1, 2 and 0, 2, 3 pair 2-0 with 0-2 and leave four boundary edges.
        for (int k = 0; k < 3; ++k) ++edges[{corner[k], corner[(k + 1) % 3]}];
    }
    for (const auto& [edge, n] : edges) {
        if (n > 1) report.surplusEdges += n - 1;
        if (!edges.contains({edge.second, edge.first})) ++report.boundaryEdges;
    }
    return report;
}

// Sums the signed tetrahedra between the origin and each triangle. For a closed surface the parts
// outside cancel, wherever the origin lies, and outward winding gives a positive sum. The corners
// (1, 0, 0), (0, 1, 0), (0, 0, 1) add 1/6.
double SignedVolume(const Mesh& m) {
    double volume = 0;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const D3 a = ToD(m.vertices[m.triangles[t]]), b = ToD(m.vertices[m.triangles[t + 1]]),
                 c = ToD(m.vertices[m.triangles[t + 2]]);
        volume += Dot(a, Cross(b, c)) / 6;
    }
    return volume;
}

double Area(const Mesh& m) {
    double area = 0;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) area += Length(FaceCross(m, t)) / 2;
    return area;
}

int DegenerateTriangles(const Mesh& m) {
    int n = 0;
    // The limit applies to twice the area, not to a side: a right triangle with legs of 1e-7 gives
    // 1e-14 and counts.
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) n += Length(FaceCross(m, t)) <= 1e-12;
    return n;
}

// The inside point is asked for per face, so a shape without one common centre, such as a ring,
// can supply a nearby point for each centroid.
int InwardFaces(const Mesh& m, const std::function<Vector3(const Vector3&)>& insidePointOf) {
    int inward = 0;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const D3 n = FaceCross(m, t);
        if (Length(n) <= 1e-12) continue;
        const Vector3 centroid =
            (m.vertices[m.triangles[t]] + m.vertices[m.triangles[t + 1]] + m.vertices[m.triangles[t + 2]]) /
            3.0f;
        // A face edge-on to its inside point gives 0 and counts as inward too.
        if (Dot(n, Sub(ToD(centroid), ToD(insidePointOf(centroid)))) <= 0) ++inward;
    }
    return inward;
}

// Judges each part against the mean of its own vertices, which suits parts whose faces all look
// away from that point. The vertex count must be a multiple of partSize, since the inner loop
// reads full parts.
int InwardFacesPerPart(const Mesh& m, std::size_t partSize) {
    std::vector<Vector3> centres;
    for (std::size_t start = 0; start < m.vertices.size(); start += partSize) {
        Vector3 sum;
        for (std::size_t i = start; i < start + partSize; ++i) sum += m.vertices[i];
        centres.push_back(sum / static_cast<float>(partSize));
    }
    int inward = 0;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        // The first corner picks the part, so a triangle must not span two: with partSize 24,
        // vertex 30 belongs to part 1.
        const Vector3 centre = centres[m.triangles[t] / partSize];
        Mesh one;
        one.vertices = {m.vertices[m.triangles[t]], m.vertices[m.triangles[t + 1]],
                        m.vertices[m.triangles[t + 2]]};
        one.triangles = {0, 1, 2};
        inward += InwardFaces(one, [&](const Vector3&) { return centre; });
    }
    return inward;
}

void ExpectSmoothNormalsAgree(const Mesh& m) {
    for (std::size_t i = 0; i < m.normals.size(); ++i)
        ASSERT_NEAR(m.normals[i].Magnitude(), 1.0f, 1e-5f) << "normal " << i;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const D3 n = FaceCross(m, t);
        if (Length(n) <= 1e-12) continue;
        // Above 0 means less than 90 degrees apart, which leaves room for vertex normals shared by
        // neighbouring faces.
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(Dot(n, ToD(m.normals[m.triangles[t + k]])), 0)
                << "triangle " << t / 3 << " corner " << k;
    }
}

void ExpectUvWithin(const Mesh& m, float uMin, float uMax, float vMin, float vMax) {
    for (std::size_t i = 0; i < m.uv.size(); ++i) {
        ASSERT_GE(m.uv[i].x, uMin - 1e-6f) << "uv " << i;
        ASSERT_LE(m.uv[i].x, uMax + 1e-6f) << "uv " << i;
        ASSERT_GE(m.uv[i].y, vMin - 1e-6f) << "uv " << i;
        ASSERT_LE(m.uv[i].y, vMax + 1e-6f) << "uv " << i;
    }
}

int ExpectFlatVersionOf(const Mesh& flat, const Mesh& smooth) {
    EXPECT_EQ(flat.vertices.size(), smooth.triangles.size());
    EXPECT_EQ(flat.triangles.size(), smooth.triangles.size());
    // Going on would index past the shorter list. -1 cannot be mistaken for a count of degenerate
    // triangles.
    if (flat.vertices.size() != smooth.triangles.size() || flat.triangles.size() != smooth.triangles.size())
        return -1;
    int degenerate = 0;
    for (std::size_t i = 0; i < flat.triangles.size(); ++i) {
        EXPECT_EQ(flat.triangles[i], i);
        const uint32_t source = smooth.triangles[i];
        EXPECT_EQ(flat.vertices[i], smooth.vertices[source]) << "vertex " << i;
        EXPECT_EQ(flat.uv[i], smooth.uv[source]) << "uv " << i;
        if (i % 3 != 0) continue;
        const Vector3 face = procedural::GetNormal(smooth.vertices[smooth.triangles[i]],
                                                   smooth.vertices[smooth.triangles[i + 1]],
                                                   smooth.vertices[smooth.triangles[i + 2]]);
        for (std::size_t k = i; k < i + 3; ++k) {
            // A zero face normal marks a triangle with no direction of its own, so only unit
            // length is asked for.
            if (face == Vector3::zero)
                EXPECT_NEAR(flat.normals[k].Magnitude(), 1.0f, 1e-5f) << "degenerate triangle " << i / 3;
            else
                EXPECT_EQ(flat.normals[k], face) << "vertex " << k;
        }
        degenerate += face == Vector3::zero;
    }
    return degenerate;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace meshcheck
