#pragma once
// Lays UTF-8 text out in a screen rectangle (pixels, origin top-left, y down): line feeds, word wrapping
// at the rectangle's width (a word longer than a line is split), the nine alignments, and rich-text
// colour tags. Produces one quad per visible glyph; nothing is drawn here, so layout works and is tested
// without a GPU.
//
// Rich text (when enabled): <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> (red, green, blue, white,
// black, yellow, cyan, magenta, grey/gray) up to </color>, nested; tag names and colour names are matched
// without regard to case. <b>, <i> and <size=...> and their closing tags are accepted and drawn as plain
// text. Anything else that looks like a tag is drawn as it stands. Invalid UTF-8 bytes show as U+FFFD.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Font.h"
#include "engine/render/TextAnchor.h"

namespace engine {

struct TextStyle {
    float size = 14.0f;  // pixels per em
    Color color = Color::white;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the rectangle's width
    bool richText = true;
    float lineSpacing = 1.0f;
};

struct GlyphQuad {
    Rect rect;  // screen pixels, top-left origin
    float u0, v0, u1, v1;
    Color color;
};

class GlyphLayout {
public:
    // Appends the glyph quads of `text` placed in `rect` to `out` and returns the size of the laid-out
    // block (widest line, all lines' height).
    static Vector2 Layout(Font& font, const Rect& rect, std::string_view text, const TextStyle& style,
                          std::vector<GlyphQuad>* out);
    // The block size only; with wrapWidth <= 0 lines break at line feeds only.
    static Vector2 Measure(Font& font, std::string_view text, const TextStyle& style, float wrapWidth = 0.0f);

    // The next code point of UTF-8 text at `pos` (advanced past it); U+FFFD for an invalid sequence.
    static uint32_t DecodeUtf8(std::string_view text, size_t& pos);
};

}  // namespace engine
