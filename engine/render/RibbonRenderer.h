#pragma once
// The shared part of trails and lines: a strip through a list of points that always faces the camera, with
// a width and a colour that change along its length (t = 0 at the start, 1 at the end). Drawn unlit with
// the first material (Material::DefaultLine() when there is none).

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

class RibbonRenderer : public Renderer {
public:
    RibbonRenderer() = default;
    RibbonRenderer(const RibbonRenderer& other) = default;

    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Gradient colorGradient;  // over the length, start to end

    float WidthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }
    const Material& DrawMaterial() const;

    // The strip's points in world space, start first. Appends to `out` (which the caller reuses).
    virtual void CollectPoints(std::vector<Vector3>& out) const = 0;
};

}  // namespace engine
