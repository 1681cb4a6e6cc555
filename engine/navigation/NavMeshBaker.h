#pragma once
// Internal: the voxel pipeline that turns world-space triangles into Detour surface data (one tile).

#include <cstdint>
#include <string>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace engine::detail {

// Detour tile data, allocated with dtAlloc (dtNavMesh takes it over with DT_TILE_FREE_DATA).
struct BakedTile {
    unsigned char* data = nullptr;
    int size = 0;
};

class NavMeshBaker {
public:
    // Largest grid side in cells: beyond it the level is refused rather than allocating without bound.
    static constexpr int kMaxGridCells = 4096;

    // The tile data, or {null, 0} with `error` set to a fixed text.
    static BakedTile Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                          std::string& error);
};

}  // namespace engine::detail
