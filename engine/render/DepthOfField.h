#pragma once
// Blur away from the focus distance (the aim blur). The renderer approximates it with one blurred copy of
// the frame mixed in by each pixel's distance from the focus plane; a smaller aperture (f-number) blurs more
// for the same distance.

#include <memory>

#include "engine/render/PostProcessEffectSettings.h"

namespace engine {

class DepthOfField final : public PostProcessEffectSettings {
public:
    float focusDistance = 10.0f;  // world units from the camera
    float aperture = 5.6f;        // f-number, 0.1..32

    std::unique_ptr<PostProcessEffectSettings> Clone() const override {
        return std::make_unique<DepthOfField>(*this);
    }
};

}  // namespace engine
