#pragma once
// A terrain in the scene: its data placed at the object's position (the grid runs from there along +x and
// +z; rotation and scale are not applied). It is drawn as a lit mesh built from the heights, coloured by
// the weight map (each layer contributes the average colour of its diffuse texture, or white), and rebuilt
// when the data changes. SampleHeight gives the height under a world point, measured from the terrain's
// own y.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/TerrainData.h"

namespace engine {

class Terrain final : public Renderer {
public:
    Terrain() = default;
    Terrain(const Terrain& other);

    void Awake() override;

    const TerrainDataPtr& Data() const { return data_; }
    void SetData(TerrainDataPtr data) { data_ = std::move(data); }

    Vector3 GetPosition() const;
    // Height above the terrain's y at the world point's x and z (clamped to the terrain's edges).
    float SampleHeight(const Vector3& worldPosition) const;

    // Enabled terrains on active objects, in the order they were created.
    static std::vector<Terrain*> ActiveTerrains();

    const MeshPtr& DrawnMesh() const override;

private:
    void Rebuild() const;

    TerrainDataPtr data_;
    mutable MeshPtr mesh_;
    mutable const TerrainData* builtFrom_ = nullptr;
    mutable uint64_t builtVersion_ = 0;
};

}  // namespace engine
