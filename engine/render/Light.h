#pragma once
// A light source. Directional lights shine along their transform's forward; point lights reach `range`
// world units; spot lights also narrow to a cone of `spotAngle` degrees (full angle) around their forward.
// The colour is scaled by `intensity`. The lit shader takes the brightest enabled directional light as the
// main light and, per camera and frame, the four point or spot lights that matter most to the view; the
// rest are left out (see engine/render/README.md). The main light casts shadows when `shadows` is on and
// the quality setting allows (QualitySettings); `shadowStrength` 0 leaves shadowed ground fully lit, 1
// leaves it to the ambient light. The biases keep lit faces from shadowing themselves: `shadowBias`
// (shadow-map texels) pushes the compared depth away from the light, `shadowNormalBias` (texels) moves the
// looked-up point out along the surface normal. Point and spot lights cast no shadows.

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light final : public Behaviour {
public:
    Light() = default;
    Light(const Light& other) = default;
    explicit Light(LightType type) : type(type) {}

    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    bool shadows = true;
    float shadowStrength = 0.85f;
    float shadowBias = 1.0f;
    float shadowNormalBias = 1.5f;

    void Awake() override;
};

}  // namespace engine
