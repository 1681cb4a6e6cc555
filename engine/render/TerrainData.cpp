/*
 * Keeps the height grid and the weight map in two flat arrays, indexed through one row-major
 * formula each. Resizing either grid or replacing the layers refills its array from scratch, so
 * set resolutions and layers before writing samples. Reads clamp their cell coordinates while
 * single writes outside the grid are dropped, and each edit that takes effect raises version_,
 * which tells a reader that its copy is stale.
 */
#include "engine/render/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace engine {

TerrainData::TerrainData() {
    SetHeightmapResolution(resolution_);
    ResetWeights();
}

void TerrainData::SetHeightmapResolution(int resolution) {
    resolution_ = std::clamp(resolution, 2, 4097);
    heights_.assign(static_cast<size_t>(resolution_) * resolution_, 0.0f);
    ++version_;
}

float TerrainData::GetHeightNormalized(int x, int z) const {
    x = std::clamp(x, 0, resolution_ - 1);
    z = std::clamp(z, 0, resolution_ - 1);
    return heights_[static_cast<size_t>(z) * resolution_ + x];
}

void TerrainData::SetHeightNormalized(int x, int z, float height) {
    if (x < 0 || z < 0 || x >= resolution_ || z >= resolution_) return;
    // The NaN test comes first because std::clamp would pass NaN through.
    heights_[static_cast<size_t>(z) * resolution_ + x] =
        std::isnan(height) ? 0.0f : std::clamp(height, 0.0f, 1.0f);
    ++version_;
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
    const float n = static_cast<float>(resolution_ - 1);
    const float fx = std::clamp(std::isnan(u) ? 0.0f : u, 0.0f, 1.0f) * n;
    const float fz = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * n;
    // Stopping at the second-last sample keeps x0 + 1 inside the grid. With 33 samples, u = 1
    // gives fx = 32, x0 = 31 and tx = 1, which lands exactly on sample 32.
    const int x0 = std::min(static_cast<int>(fx), resolution_ - 2),
              z0 = std::min(static_cast<int>(fz), resolution_ - 2);
    const float tx = fx - x0, tz = fz - z0;
    const float a = GetHeightNormalized(x0, z0), b = GetHeightNormalized(x0 + 1, z0);
    const float c = GetHeightNormalized(x0, z0 + 1), d = GetHeightNormalized(x0 + 1, z0 + 1);
    return ((a + (b - a) * tx) * (1.0f - tz) + (c + (d - c) * tx) * tz) * size.y;
}

void TerrainData::SetLayers(std::vector<TerrainLayer> layers) {
    layers_ = std::move(layers);
    ResetWeights();
}

void TerrainData::SetAlphamapResolution(int width, int height) {
    alphaWidth_ = std::clamp(width, 1, 4096);
    alphaHeight_ = std::clamp(height, 1, 4096);
    ResetWeights();
}

void TerrainData::ResetWeights() {
    const size_t layers = layers_.size();
    // The weights of one cell lie side by side, so stepping by the layer count visits layer 0 of
    // each cell. With no layers the array is empty.
    weights_.assign(static_cast<size_t>(alphaWidth_) * alphaHeight_ * layers, 0.0f);
    if (layers)
        for (size_t i = 0; i < weights_.size(); i += layers) weights_[i] = 1.0f;
    ++version_;
}

int TerrainData::ClampCellX(int x) const {
    return std::clamp(x, 0, alphaWidth_ - 1);
}
int TerrainData::ClampCellY(int y) const {
    return std::clamp(y, 0, alphaHeight_ - 1);
}

float TerrainData::GetWeight(int x, int y, int layer) const {
    if (layer < 0 || layer >= AlphamapLayers()) return 0.0f;
    // With 16 cells per row and 2 layers, cell (3, 2) is number 35 and its layer 1 sits at index
    // 71.
    const size_t cell = static_cast<size_t>(ClampCellY(y)) * alphaWidth_ + ClampCellX(x);
    return weights_[cell * layers_.size() + layer];
}

void TerrainData::SetWeight(int x, int y, int layer, float weight) {
    if (layer < 0 || layer >= AlphamapLayers() || x < 0 || y < 0 || x >= alphaWidth_ || y >= alphaHeight_)
        return;
    weights_[(static_cast<size_t>(y) * alphaWidth_ + x) * layers_.size() + layer] = weight;
    ++version_;
}

std::vector<float> TerrainData::GetAlphamaps(int x, int y, int width, int height) const {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<float> out;
    out.reserve(static_cast<size_t>(width) * height * layers_.size());
    // Each cell is clamped on its own, so a block reaching past the edge keeps its full size and
    // repeats the edge cells.
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            for (int l = 0; l < AlphamapLayers(); ++l) out.push_back(GetWeight(x + col, y + row, l));
    return out;
}

}  // namespace engine
