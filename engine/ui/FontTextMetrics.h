#pragma once
// Text metrics from the renderer's font (DejaVu Sans through stb_truetype), installed when the interface
// first draws through the renderer, so labels wrap and align by the widths of the glyphs actually drawn.

#include "engine/ui/TextMetrics.h"

namespace engine {

class Font;

class FontTextMetrics final : public TextMetrics {
public:
    explicit FontTextMetrics(Font& font) : font_(font) {}
    float Advance(char32_t codePoint, float fontSize) const override;
    float LineHeight(float fontSize) const override;

private:
    Font& font_;
};

}  // namespace engine
