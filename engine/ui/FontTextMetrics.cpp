#include "engine/ui/FontTextMetrics.h"

#include <cmath>

#include "engine/render/Font.h"

namespace engine {
namespace {
// The renderer rasterises at whole pixel sizes.
int PixelSize(float fontSize) {
    const float s = std::round(fontSize);
    return s < 1.0f ? 1 : (s > 512.0f ? 512 : static_cast<int>(s));
}
}  // namespace

float FontTextMetrics::Advance(char32_t codePoint, float fontSize) const {
    return font_.Glyph(static_cast<uint32_t>(codePoint), PixelSize(fontSize)).advance;
}

float FontTextMetrics::LineHeight(float fontSize) const {
    return font_.LineHeight(PixelSize(fontSize));
}

}  // namespace engine
