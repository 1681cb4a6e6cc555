#pragma once
// Colour grading of the whole frame. Saturation -100 turns the picture grey, +100 doubles the colour;
// contrast spreads (+) or flattens (-) the tones around mid-grey; the colour filter multiplies every pixel.

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/PostProcessEffectSettings.h"

namespace engine {

class ColorGrading final : public PostProcessEffectSettings {
public:
    float saturation = 0.0f;  // -100..100
    float contrast = 0.0f;    // -100..100
    Color colorFilter = Color::white;

    std::unique_ptr<PostProcessEffectSettings> Clone() const override {
        return std::make_unique<ColorGrading>(*this);
    }
};

}  // namespace engine
