#include "engine/render/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Appends a square face with centre c, edge vectors right and up (half lengths) and normal n. Seen from the
// side the normal points to, the corners c-r-u, c-r+u, c+r+u, c+r-u run clockwise.
void AddFace(Mesh& m, const Vector3& c, const Vector3& r, const Vector3& u, const Vector3& n) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {c - r - u, c - r + u, c + r + u, c + r - u});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uv.insert(m.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshPtr Finish(MeshPtr m) {
    m->MarkChanged();
    m->RecalculateBounds();
    return m;
}

}  // namespace

MeshPtr PrimitiveMeshes::Cube() {
    auto m = std::make_shared<Mesh>("Cube");
    const float h = 0.5f;
    // For each face: the right and up of a viewer looking at it from outside.
    AddFace(*m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, Vector3::back);
    AddFace(*m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, Vector3::forward);
    AddFace(*m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, Vector3::right);
    AddFace(*m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, Vector3::left);
    AddFace(*m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, Vector3::up);
    AddFace(*m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, Vector3::down);
    return Finish(m);
}

MeshPtr PrimitiveMeshes::Plane(float size, int divisions) {
    auto m = std::make_shared<Mesh>("Plane");
    const int n = std::clamp(divisions, 1, 1024);
    const float step = size / static_cast<float>(n), h = size * 0.5f;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            m->vertices.push_back({-h + x * step, 0.0f, -h + z * step});
            m->normals.push_back(Vector3::up);
            m->uv.push_back({static_cast<float>(x) / n, static_cast<float>(z) / n});
        }
    }
    const uint32_t row = static_cast<uint32_t>(n + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(n); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(n); ++x) {
            const uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            // Seen from above (+y) with +z up the screen: a (near left), c (far left), d (far right) is
            // clockwise.
            m->triangles.insert(m->triangles.end(), {a, c, d, a, d, b});
        }
    }
    return Finish(m);
}

MeshPtr PrimitiveMeshes::Sphere(int longitudeSegments, int latitudeSegments) {
    auto m = std::make_shared<Mesh>("Sphere");
    const int lon = std::clamp(longitudeSegments, 3, 512), lat = std::clamp(latitudeSegments, 2, 512);
    for (int y = 0; y <= lat; ++y) {
        const float v = static_cast<float>(y) / lat, theta = v * Mathf::PI;  // 0 at the top
        for (int x = 0; x <= lon; ++x) {
            const float u = static_cast<float>(x) / lon, phi = u * 2.0f * Mathf::PI;
            const Vector3 n{std::sin(theta) * std::sin(phi), std::cos(theta),
                            std::sin(theta) * std::cos(phi)};
            m->vertices.push_back(n * 0.5f);
            m->normals.push_back(n);
            m->uv.push_back({u, 1.0f - v});
        }
    }
    const uint32_t row = static_cast<uint32_t>(lon + 1);
    for (uint32_t y = 0; y < static_cast<uint32_t>(lat); ++y) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(lon); ++x) {
            const uint32_t a = y * row + x, b = a + 1, c = a + row, d = c + 1;
            m->triangles.insert(m->triangles.end(), {a, d, b, a, c, d});
        }
    }
    return Finish(m);
}

MeshPtr PrimitiveMeshes::Quad() {
    auto m = std::make_shared<Mesh>("Quad");
    AddFace(*m, Vector3::zero, {0.5f, 0, 0}, {0, 0.5f, 0}, Vector3::back);
    return Finish(m);
}

}  // namespace engine
