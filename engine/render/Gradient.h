#pragma once
// A colour that changes over a 0..1 parameter (a particle's life, a trail's length): colour keys and alpha
// keys, each sorted by time and blended linearly; before the first key and after the last the end value
// holds. No keys means white, fully opaque.

#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

class Gradient {
public:
    Gradient() = default;
    // From one colour (alpha included) at 0 to another at 1.
    Gradient(const Color& start, const Color& end);

    // Keys in any order; they are sorted by time.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

    Color Evaluate(float t) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
