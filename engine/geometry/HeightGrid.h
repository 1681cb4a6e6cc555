#pragma once
// A square grid of heights over a size in world units, as a terrain keeps it: what collision and
// navigation read without knowing who draws it (engine/render's TerrainData is one). Samples are
// HeightmapResolution() per side, normalised 0..1 of HeightGridSize().y, x along world x and z along world
// z, starting at the owner's position. Version() changes with every edit.

#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"

namespace engine {

class HeightGrid {
public:
    virtual ~HeightGrid() = default;
    virtual int HeightmapResolution() const = 0;
    virtual Vector3 HeightGridSize() const = 0;
    virtual float GetHeightNormalized(int x, int z) const = 0;
    virtual uint64_t Version() const = 0;
};

using HeightGridPtr = std::shared_ptr<const HeightGrid>;

}  // namespace engine
