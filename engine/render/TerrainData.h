#pragma once
// The data of a terrain: a square grid of heights over a size in world units, and a weight map saying how
// much of each painted layer (grass, mud, rock: each with its diffuse texture) covers each cell. Surfaces
// read the weights under a hit to pick their effect; cameras read the height under them. Pure data: it
// works headless, and a Terrain component draws it.
//
// Heights are stored normalised (0..1 of size.y), row by row along z, each row along x. The weight map is
// alphamapWidth x alphamapHeight cells (x along world x, y along world z), one weight per layer per cell.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry/HeightGrid.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct TerrainLayer {
    std::string name;
    TexturePtr diffuseTexture;
    Vector2 tileSize{15.0f, 15.0f};  // world units one repeat of the texture covers
};

class TerrainData final : public HeightGrid {
public:
    TerrainData();

    Vector3 size{100.0f, 30.0f, 100.0f};  // width (x), greatest height (y), length (z)

    // Samples per side (2 or more); every height is reset to 0.
    void SetHeightmapResolution(int resolution);
    int HeightmapResolution() const override { return resolution_; }
    Vector3 HeightGridSize() const override { return size; }
    // Normalised height at a sample (clamped to the grid).
    float GetHeightNormalized(int x, int z) const override;
    void SetHeightNormalized(int x, int z, float height);  // outside the grid: ignored; clamped to 0..1
    // World height above the terrain's base at a sample.
    float GetHeight(int x, int z) const { return GetHeightNormalized(x, z) * size.y; }
    // Bilinear world height at normalised coordinates (0..1 across the terrain, clamped).
    float GetInterpolatedHeight(float u, float v) const;

    const std::vector<TerrainLayer>& Layers() const { return layers_; }
    // Replaces the layers; the weight map starts again fully covered by layer 0.
    void SetLayers(std::vector<TerrainLayer> layers);
    int AlphamapLayers() const { return static_cast<int>(layers_.size()); }
    int AlphamapWidth() const { return alphaWidth_; }
    int AlphamapHeight() const { return alphaHeight_; }
    // Resizes the weight map (1 or more cells per side), fully covered by layer 0.
    void SetAlphamapResolution(int width, int height);
    // The weights of a block of cells: height rows of width cells of AlphamapLayers() weights each. The
    // block is clamped to the map, so a point on the terrain's far edge reads the last cell.
    std::vector<float> GetAlphamaps(int x, int y, int width, int height) const;
    // One cell's weight of one layer (clamped to the map; 0 for an unknown layer).
    float GetWeight(int x, int y, int layer) const;
    void SetWeight(int x, int y, int layer, float weight);  // outside the map or unknown layer: ignored

    // Changes with every edit, so the drawn mesh is rebuilt.
    uint64_t Version() const override { return version_; }

private:
    int ClampCellX(int x) const;
    int ClampCellY(int y) const;
    void ResetWeights();

    int resolution_ = 33;
    std::vector<float> heights_;
    std::vector<TerrainLayer> layers_;
    int alphaWidth_ = 16, alphaHeight_ = 16;
    std::vector<float> weights_;
    uint64_t version_ = 1;
};

using TerrainDataPtr = std::shared_ptr<TerrainData>;

}  // namespace engine
