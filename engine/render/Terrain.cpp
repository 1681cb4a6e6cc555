/*
 * Builds a renderable mesh from height data on demand and answers height queries straight from
 * that data. DrawnMesh compares the data's address and version with those of the last build and
 * rebuilds only when one differs, so an edit must change the version to become visible. Layer
 * textures are reduced to one average colour each and blended into vertex colours by weight.
 */
#include "engine/render/Terrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// The average colour of a layer's texture; white without one.
Color LayerTint(const TerrainLayer& layer) {
    if (!layer.diffuseTexture) return Color::white;
    const Texture2D& t = *layer.diffuseTexture;
    double sum[3] = {0, 0, 0};
    // A 1024 x 512 texture gets step 16, so 64 x 32 samples; the step never drops below 1.
    const int step = std::max(1, std::max(t.Width(), t.Height()) / 64);  // a sample grid is plenty
    int n = 0;
    for (int y = 0; y < t.Height(); y += step)
        for (int x = 0; x < t.Width(); x += step, ++n) {
            const Color c = t.GetPixel(x, y);
            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        }
    return n ? Color(static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
                     static_cast<float>(sum[2] / n))
             : Color::white;
}

}  // namespace

// A copy shares the data and builds its own mesh.
Terrain::Terrain(const Terrain& other) : Renderer(other), data_(other.data_) {}

void Terrain::Awake() {
    RenderSystem::Get().AddMeshRenderer(this);
    RenderSystem::Get().AddTerrain(this);
}

Vector3 Terrain::GetPosition() const {
    return GetTransform().Position();
}

// Only p.x and p.z count, and the object's rotation and scale are ignored. With origin 50 and size
// 200, x = 100 gives u = 0.25. The origin's y is not added to the result.
float Terrain::SampleHeight(const Vector3& p) const {
    if (!data_) return 0.0f;
    const Vector3 origin = GetPosition();
    const float u = data_->size.x > 0 ? (p.x - origin.x) / data_->size.x : 0.0f;
    const float v = data_->size.z > 0 ? (p.z - origin.z) / data_->size.z : 0.0f;
    return data_->GetInterpolatedHeight(u, v);
}

std::vector<Terrain*> Terrain::ActiveTerrains() {
    std::vector<Terrain*> out;
    RenderSystem::Get().ForEachTerrain([&](Terrain& t) {
        if (t.IsActiveAndEnabled()) out.push_back(&t);
    });
    return out;
}

const MeshPtr& Terrain::DrawnMesh() const {
    // A lasting empty pointer, because the method returns a reference.
    static const MeshPtr none;
    if (!data_) return none;
    if (builtFrom_ != data_.get() || builtVersion_ != data_->Version()) Rebuild();
    return mesh_;
}

void Terrain::Rebuild() const {
    const TerrainData& d = *data_;
    builtFrom_ = &d;
    builtVersion_ = d.Version();
    if (!mesh_) mesh_ = std::make_shared<Mesh>("Terrain");
    Mesh& m = *mesh_;
    const int n = d.HeightmapResolution();
    // n vertices span n - 1 cells: 5 across 100 m stand 25 m apart.
    const float sx = d.size.x / (n - 1), sz = d.size.z / (n - 1);
    std::vector<Color> tints;
    for (const TerrainLayer& l : d.Layers()) tints.push_back(LayerTint(l));
    const Vector2 tile = d.Layers().empty() ? Vector2{15, 15} : d.Layers()[0].tileSize;

    m.vertices.resize(static_cast<size_t>(n) * n);
    m.normals.resize(m.vertices.size());
    m.uv.resize(m.vertices.size());
    m.colors.assign(tints.empty() ? 0 : m.vertices.size(), Color::white);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const size_t i = static_cast<size_t>(z) * n + x;
            m.vertices[i] = {x * sx, d.GetHeight(x, z), z * sz};
            // Central differences of the height field.
            const float dx =
                (d.GetHeight(x + 1, z) - d.GetHeight(x - 1, z)) / (sx * (x > 0 && x < n - 1 ? 2.0f : 1.0f));
            // A border vertex divides by one cell, not two, counting on GetHeight to return the
            // edge height for an index outside the grid.
            const float dz =
                (d.GetHeight(x, z + 1) - d.GetHeight(x, z - 1)) / (sz * (z > 0 && z < n - 1 ? 2.0f : 1.0f));
            m.normals[i] = Vector3(-dx, 1.0f, -dz).Normalized();
            m.uv[i] = {x * sx / std::max(tile.x, 1e-3f), z * sz / std::max(tile.y, 1e-3f)};
            if (!tints.empty()) {
                // Multiplying before dividing keeps the fraction, and x < n keeps cx below the
                // alphamap width.
                const int cx = x * d.AlphamapWidth() / n, cy = z * d.AlphamapHeight() / n;
                Color c(0, 0, 0, 1);
                for (size_t l = 0; l < tints.size(); ++l)
                    c = c + tints[l] * d.GetWeight(cx, cy, static_cast<int>(l));
                // The weighted sum also scaled alpha, so it is set back to opaque.
                c.a = 1.0f;
                m.colors[i] = c;
            }
        }
    }
    m.triangles.clear();
    m.triangles.reserve(static_cast<size_t>(n - 1) * (n - 1) * 6);
    for (int z = 0; z + 1 < n; ++z) {
        for (int x = 0; x + 1 < n; ++x) {
            // With n = 3 the first cell has a = 0, b = 1, c = 3, e = 4, giving triangles 0, 3, 4
            // and 0, 4, 1.
            const uint32_t a = static_cast<uint32_t>(z * n + x), b = a + 1, c = a + n, e = c + 1;
            m.triangles.insert(m.triangles.end(), {a, c, e, a, e, b});  // clockwise seen from above
        }
    }
    // The Mesh object is reused, so its address cannot reveal the new contents; this call has to
    // announce them.
    m.MarkChanged();
    m.RecalculateBounds();
}

}  // namespace engine
