#include "framework/core/TerrainInfo.h"

#include <algorithm>
#include <cmath>

namespace Vardex {

namespace {
// The cell of a map of `cells` cells along an axis of `length` world units, `offset` units from its start:
// clamped to the map, so the far edge (offset == length) and points just outside read the edge cell.
int CellAt(float offset, float length, int cells) {
    if (cells <= 0) return 0;
    const float scaled = length > 0.0f ? offset / length * static_cast<float>(cells) : 0.0f;
    if (!(scaled >= 0.0f)) return 0;  // below the map, or not a number
    return std::min(static_cast<int>(std::min(scaled, static_cast<float>(cells))), cells - 1);
}
}  // namespace

engine::Vector3 TerrainInfo::Position() const {
    const engine::Terrain* terrain = m_Terrain.Get();
    return terrain ? terrain->GetPosition() : engine::Vector3::zero;
}

const engine::TerrainData* TerrainInfo::Data() const {
    const engine::Terrain* terrain = m_Terrain.Get();
    return terrain ? terrain->Data().get() : nullptr;
}

const engine::Texture2D* TerrainInfo::GetSplatmapPrototypeId(int i) const {
    const engine::TerrainData* data = Data();
    if (!data || i < 0 || i >= data->AlphamapLayers()) return nullptr;
    return data->Layers()[static_cast<size_t>(i)].diffuseTexture.get();
}

std::vector<float> TerrainInfo::GetAlphamaps(int x, int y, int width, int height) const {
    const engine::TerrainData* data = Data();
    return data ? data->GetAlphamaps(x, y, width, height) : std::vector<float>{};
}

int TerrainInfo::DominantLayerAt(const engine::Vector3& worldPoint) const {
    const engine::TerrainData* data = Data();
    if (!data || data->AlphamapLayers() == 0) return -1;
    const engine::Vector3 origin = Position();
    const int x = CellAt(worldPoint.x - origin.x, data->size.x, data->AlphamapWidth());
    const int z = CellAt(worldPoint.z - origin.z, data->size.z, data->AlphamapHeight());
    int best = 0;
    float bestWeight = data->GetWeight(x, z, 0);
    for (int layer = 1; layer < data->AlphamapLayers(); ++layer) {
        const float w = data->GetWeight(x, z, layer);
        if (w > bestWeight) {
            best = layer;
            bestWeight = w;
        }
    }
    return best;
}

}  // namespace Vardex
