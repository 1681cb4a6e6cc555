/*
 * Builds a sphere by splitting each of the 20 icosahedron faces into a triangular grid and
 * projecting the grid points onto the sphere. One FaceGrid is refilled for each face: Fill
 * computes every point once, then Emit copies points into the mesh, three per triangle. Since no
 * vertices are shared, the index list is simply 0, 1, 2 and so on. Flat shading, if asked for, is
 * applied after the indices exist.
 */
#include "procedural/IcoSphereSettings.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Mathf.h"
#include "procedural/PrimitiveMesh.h"

namespace procedural {
namespace {

using engine::Vector3;

constexpr float t = 1.618034f;  // the golden ratio
// The corners are about 1.902 from the centre, not 1; Place normalises every point, so only their
// directions matter.
constexpr std::array<Vector3, 12> kBaseVertices{{
    {-1, 0, t},
    {1, 0, t},
    {-1, 0, -t},
    {1, 0, -t},
    {0, t, 1},
    {0, t, -1},
    {0, -t, 1},
    {0, -t, -1},
    {t, 1, 0},
    {-t, 1, 0},
    {t, -1, 0},
    {-t, -1, 0},
}};
constexpr std::array<std::array<int, 3>, 20> kBaseFaces{{
    {0, 1, 4}, {0, 4, 9},  {9, 4, 5},  {4, 8, 5},  {4, 1, 8},  {8, 1, 10}, {8, 10, 3},
    {5, 8, 3}, {5, 3, 2},  {2, 3, 7},  {7, 3, 10}, {7, 10, 6}, {7, 6, 11}, {11, 6, 0},
    {0, 6, 1}, {6, 10, 1}, {9, 11, 0}, {9, 2, 11}, {9, 5, 2},  {7, 11, 2},
}};

// The triangular grid of one face, with each point already on the sphere: row i (from edge a-b towards c)
// holds cols - i + 1 points. A point serves up to six triangles, so its position, normal and uv are worked
// out once here and copied into each triangle's own vertices.
class FaceGrid {
public:
    FaceGrid(int cols, float radius) : cols_(cols), radius_(radius) {
        const auto size = static_cast<std::size_t>((cols + 1) * (cols + 2) / 2);
        positions_.resize(size);
        normals_.resize(size);
        uvs_.resize(size);
    }

    // Overwrites every point of the grid, so nothing from the previous face remains. Row i runs
    // between the points i/cols of the way from a to c and from b to c, and shrinks to the single
    // point c at the last row. That row has rows == 0, so it takes aj directly instead of dividing
    // 0 by 0.
    void Fill(const Vector3& a, const Vector3& b, const Vector3& c) {
        const auto cols = static_cast<float>(cols_);
        for (int i = 0; i <= cols_; ++i) {
            const Vector3 aj = Vector3::Lerp(a, c, static_cast<float>(i) / cols);
            const Vector3 bj = Vector3::Lerp(b, c, static_cast<float>(i) / cols);
            const int rows = cols_ - i;
            for (int j = 0; j <= rows; ++j) {
                const Vector3 p =
                    (i == cols_ && j == 0)
                        ? aj
                        : Vector3::Lerp(aj, bj, static_cast<float>(j) / static_cast<float>(rows));
                Place(Index(i, j), p);
            }
        }
    }

    // Appends the point as one vertex of a triangle.
    void Emit(engine::Mesh& mesh, int i, int j) const {
        const std::size_t k = Index(i, j);
        mesh.vertices.push_back(positions_[k]);
        mesh.normals.push_back(normals_[k]);
        mesh.uv.push_back(uvs_[k]);
    }

private:
    // Rows are packed one after another, each a point shorter than the last. With cols_ = 4 the
    // rows start at 0, 5, 9, 12 and 14, and the grid has 15 points.
    std::size_t Index(int i, int j) const {
        return static_cast<std::size_t>(i * (cols_ + 1) - i * (i - 1) / 2 + j);
    }

    void Place(std::size_t k, const Vector3& point) {
        constexpr float pi = engine::Mathf::PI;
        const Vector3 direction = point.Normalized();
        const Vector3 v = direction * radius_;
        positions_[k] = v;
        // A negative radius puts the vertex on the opposite side of the centre, so the normal is
        // flipped to keep pointing outwards.
        normals_[k] = radius_ < 0 ? -direction : direction;  // from the centre through the vertex
        const float azimuth = std::atan2(v.z, -v.x);
        const float inclination = std::atan2(-v.y, std::sqrt(v.x * v.x + v.z * v.z));
        // Maps both angles to 0..1: a point straight up has inclination -pi/2 and gets v = 1, one
        // straight down gets v = 0.
        uvs_[k] = {azimuth / (2 * pi) + 0.5f, 1 - (inclination / pi + 0.5f)};
    }

    int cols_;
    float radius_;
    std::vector<Vector3> positions_, normals_;
    std::vector<engine::Vector2> uvs_;
};

}  // namespace

engine::Mesh icoSphereGenerate(const IcoSphereSettings& s) {
    return IcoSphereAtLevel(s.radius, engine::Mathf::Clamp(s.details, 0, 5), s.flatShading);
}

engine::Mesh IcoSphereAtLevel(float radius, int level, bool flatShading) {
    if (level < 0) level = 0;
    // Counted in double so that a high level cannot overflow before the range check; if the check
    // fails, the result is an empty mesh.
    const double triangleCount = 20 * std::pow(4.0, level);
    if (!FitsIndexRange(3 * triangleCount, "IcoSphere")) return engine::Mesh("IcoSphere");
    const auto vertexCount = static_cast<std::size_t>(3 * triangleCount);
    engine::Mesh mesh = BeginMesh("IcoSphere", vertexCount, vertexCount);

    const int cols = 1 << level;
    FaceGrid grid(cols, radius);
    for (const auto& face : kBaseFaces) {
        grid.Fill(kBaseVertices[face[0]], kBaseVertices[face[1]], kBaseVertices[face[2]]);
        for (int i = 0; i < cols; ++i) {
            // Row i holds 2 * (cols - i) - 1 triangles, alternating between those based on row i
            // (even j) and those based on row i + 1 (odd j). For level 2, cols is 4 and the rows
            // give 7 + 5 + 3 + 1 = 16 per face. Both kinds keep the winding of kBaseFaces: at
            // level 0 the single triangle is b, c, a.
            for (int j = 0; j <= 2 * (cols - i) - 2; ++j) {
                const int k = j / 2;
                if (j % 2 == 0) {
                    grid.Emit(mesh, i, k + 1);
                    grid.Emit(mesh, i + 1, k);
                    grid.Emit(mesh, i, k);
                } else {
                    grid.Emit(mesh, i, k + 1);
                    grid.Emit(mesh, i + 1, k + 1);
                    grid.Emit(mesh, i + 1, k);
                }
            }
        }
    }
    mesh.triangles.resize(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) mesh.triangles[i] = static_cast<uint32_t>(i);

    if (flatShading) ApplyFlatShading(mesh);
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace procedural
