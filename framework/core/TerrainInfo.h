#pragma once
// What the surface manager keeps of one terrain of the loaded scenes: where it is, its data and its
// painted layers, and which layer dominates at a world point.

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/render/Texture2D.h"

namespace Vardex {

class TerrainInfo {
public:
    explicit TerrainInfo(engine::Terrain* terrain) : m_Terrain(terrain) {}

    engine::Vector3 Position() const;
    const engine::TerrainData* Data() const;

    // The diffuse texture of layer i; null outside the layers (or when there are none).
    const engine::Texture2D* GetSplatmapPrototypeId(int i) const;
    // The layer weights of a block of the weight map (see TerrainData::GetAlphamaps).
    std::vector<float> GetAlphamaps(int x, int y, int width, int height) const;

    // The layer with the largest weight in the weight-map cell under `worldPoint` (the first of equal
    // largest weights; layer 0 when all are 0). A point on the far edge or outside the terrain reads the
    // nearest cell; -1 when the terrain has no data or no layers.
    int DominantLayerAt(const engine::Vector3& worldPoint) const;

private:
    engine::Ref<engine::Terrain> m_Terrain;
};

}  // namespace Vardex
