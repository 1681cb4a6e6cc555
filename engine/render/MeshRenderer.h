#pragma once
// Draws the mesh of the MeshFilter on the same object with the renderer's materials. Hide it with
// SetEnabled(false); a renderer on an inactive object is not drawn either.

#include "engine/core/Object.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) : Renderer(other) {}

    void Awake() override;
    const MeshPtr& DrawnMesh() const override;

private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
