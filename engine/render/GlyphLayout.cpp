/*
 * Turns UTF-8 text into positioned glyph quads, or only into a block size. Both public entry
 * points run the same line breaker, so a measured block and a drawn one wrap alike for the same
 * width. The breaker fills two per-thread scratch lists: glyphs with pen positions counted from
 * their line's start, and lines as ranges into that glyph list. Layout then adds alignment and the
 * baseline to turn these into screen pixels. Colour tags are applied while the text is read, so
 * each glyph already carries its final colour.
 */
#include "engine/render/GlyphLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

struct LaidGlyph {
    GlyphInfo glyph;
    float x = 0.0f;  // pen position on the line
    Color color;
    // Kept so that the width loops can tell spaces from other glyphs.
    uint32_t codepoint = 0;
};

struct Line {
    // Half-open: end is one past the line's last glyph, so begin == end is an empty line.
    size_t begin = 0, end = 0;  // range in the glyph list
    float width = 0.0f;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters: std::tolower is undefined for negative values, which a plain
               // char above 127 can be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

bool ParseColorValue(std::string_view v, Color& out) {
    // Strips one matching pair of quotes, so "red" in quotes reads as red; the size test keeps a
    // lone quote from counting as both ends.
    if (!v.empty() && (v.front() == '"' || v.front() == '\'') && v.size() >= 2 && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') return Color::TryParseHtml(v, out);
    static const struct {
        const char* name;
        Color color;
    } kNames[] = {{"red", Color::red},     {"green", Color::green},     {"blue", Color::blue},
                  {"white", Color::white}, {"black", Color::black},     {"yellow", Color::yellow},
                  {"cyan", Color::cyan},   {"magenta", Color::magenta}, {"grey", Color::grey},
                  {"gray", Color::gray}};
    for (const auto& n : kNames)
        if (EqualsNoCase(v, n.name)) {
            out = n.color;
            return true;
        }
    return false;
}

// The state of rich-text parsing: a small stack of colours (deeper nesting keeps the innermost colour).
struct ColorStack {
    Color items[16];
    int depth = 0;
    Color base;
    Color Top() const { return depth ? items[depth - 1] : base; }
    void Push(const Color& c) {
        if (depth < 16) items[depth++] = c;
    }
    void Pop() {
        if (depth) --depth;
    }
};

// Recognises a tag at text[pos] ('<'); on success applies it and returns the length to skip.
size_t ParseTag(std::string_view text, size_t pos, ColorStack& colors) {
    const size_t close = text.find('>', pos);
    if (close == std::string_view::npos) return 0;
    const std::string_view body = text.substr(pos + 1, close - pos - 1);
    const size_t length = close - pos + 1;
    if (StartsWithNoCase(body, "color=")) {
        Color c;
        // A zero length tells the caller that this is no tag, so a misspelt colour stays visible
        // as text.
        if (!ParseColorValue(body.substr(6), c)) return 0;
        // Scales by the style's own alpha so that faded text fades as a whole: a tag alpha of 0.5
        // in text of alpha 0.5 gives 0.25.
        c.a *= colors.base.a;
        colors.Push(c);
        return length;
    }
    if (EqualsNoCase(body, "/color")) {
        colors.Pop();
        return length;
    }
    for (std::string_view plain : {"b", "/b", "i", "/i", "/size"})
        if (EqualsNoCase(body, plain)) return length;
    if (StartsWithNoCase(body, "size=")) return length;
    return 0;
}

// Scratch lists reused between calls, so laying out text allocates nothing once they have grown.
std::vector<LaidGlyph>& GlyphScratch() {
    // One list per thread. The next layout or measure on the same thread overwrites it, so no
    // reference to its contents may be kept.
    static thread_local std::vector<LaidGlyph> v;
    return v;
}
std::vector<Line>& LineScratch() {
    static thread_local std::vector<Line> v;
    return v;
}

// Breaks the text into lines of glyphs with pen positions relative to each line's start.
void BreakLines(Font& font, std::string_view text, const TextStyle& style, float wrapWidth,
                std::vector<LaidGlyph>& glyphs, std::vector<Line>& lines) {
    glyphs.clear();
    lines.clear();
    // Glyphs are requested at whole pixel sizes, at least 1: 14.4 becomes 14 and 0.2 becomes 1.
    // Measure and Layout repeat this formula and must agree with it.
    const int px = std::max(1, static_cast<int>(std::lround(style.size)));
    ColorStack colors;
    colors.base = style.color;
    Line line;
    float pen = 0.0f;
    size_t lastBreak = SIZE_MAX;  // index of the last space on the line
    bool hasPrevious = false;
    GlyphInfo previous;

    auto finishLine = [&](size_t end, float width) {
        line.end = end;
        line.width = width;
        lines.push_back(line);
        line = Line{end, end, 0.0f};
    };

    for (size_t pos = 0; pos < text.size();) {
        const char ch = text[pos];
        if (style.richText && ch == '<') {
            // A zero falls through, and the '<' is then laid out like any other character.
            if (size_t skip = ParseTag(text, pos, colors)) {
                pos += skip;
                continue;
            }
        }
        const uint32_t cp = GlyphLayout::DecodeUtf8(text, pos);
        if (cp == '\r') continue;
        if (cp == '\n') {
            finishLine(glyphs.size(), pen);
            pen = 0.0f;
            lastBreak = SIZE_MAX;
            hasPrevious = false;
            continue;
        }
        LaidGlyph lg;
        lg.glyph = font.Glyph(cp, px);
        lg.codepoint = cp;
        lg.color = colors.Top();
        // Kerning moves the pen before x is stored, so it shifts this glyph and all that follow on
        // the line.
        if (hasPrevious) pen += font.Kerning(previous, lg.glyph, px);
        lg.x = pen;
        const float right = pen + (lg.glyph.hasBitmap ? std::max(lg.glyph.x1, lg.glyph.advance) : 0.0f);

        // A space never triggers a wrap and so may hang past the edge. Requiring a glyph already
        // on the line stops a glyph wider than wrapWidth from producing empty lines without end.
        if (wrapWidth > 0.0f && cp != ' ' && right > wrapWidth && glyphs.size() > line.begin) {
            // Break after the last space, or before this glyph when the word fills the whole line.
            const bool atSpace = lastBreak != SIZE_MAX && lastBreak >= line.begin;
            // With advances of 10, no kerning and a width of 45, the d of "ab cd" would end at 50.
            // The last space is glyph 2, so the line breaks at 3 with width 20; c moves from 30 to
            // 0 and d from 40 to 10.
            const size_t breakAt = atSpace ? lastBreak + 1 : glyphs.size();
            float lineWidth = 0.0f;
            for (size_t i = line.begin; i < breakAt; ++i)
                if (glyphs[i].codepoint != ' ') lineWidth = glyphs[i].x + glyphs[i].glyph.advance;
            // When no glyph is carried over, the current one opens the new line, so its own x is
            // the shift.
            const float shift = breakAt < glyphs.size() ? glyphs[breakAt].x : lg.x;
            finishLine(breakAt, lineWidth);
            for (size_t i = breakAt; i < glyphs.size(); ++i) glyphs[i].x -= shift;
            lg.x -= shift;
            pen -= shift;
            // The old space now belongs to the finished line and must not serve as a break again.
            lastBreak = SIZE_MAX;
        }
        if (cp == ' ') lastBreak = glyphs.size();
        glyphs.push_back(lg);
        pen += lg.glyph.advance;
        previous = lg.glyph;
        hasPrevious = true;
    }
    // Trailing spaces do not count towards the width.
    float width = 0.0f;
    for (size_t i = line.begin; i < glyphs.size(); ++i)
        if (glyphs[i].codepoint != ' ') width = glyphs[i].x + glyphs[i].glyph.advance;
    // The last line is closed even when it has no glyphs, so empty text counts as one line and
    // "a\n" as two.
    finishLine(glyphs.size(), width);
}

}  // namespace

// Reads the lead byte for the sequence length, then adds six bits per continuation byte: E2 82 AC
// gives 0x20AC. pos must be below s.size() on entry, and it always moves by at least one, so
// callers' loops end.
uint32_t GlyphLayout::DecodeUtf8(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    int extra = 0;
    uint32_t cp = 0, min = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // The sequence is cut off by the end of the text; the check comes before any continuation byte
    // is read.
    if (pos + extra >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            // Skips the lead byte only, so the byte that broke the sequence is decoded afresh.
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    // Rejects overlong forms, surrogates and values past the Unicode range. C0 80 decodes to 0,
    // below its minimum of 0x80, and gives U+FFFD with both bytes consumed.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

Vector2 GlyphLayout::Measure(Font& font, std::string_view text, const TextStyle& style, float wrapWidth) {
    auto& glyphs = GlyphScratch();
    auto& lines = LineScratch();
    BreakLines(font, text, style, wrapWidth, glyphs, lines);
    const int px = std::max(1, static_cast<int>(std::lround(style.size)));
    float width = 0.0f;
    for (const Line& l : lines) width = std::max(width, l.width);
    return {width, font.LineHeight(px) * style.lineSpacing * static_cast<float>(lines.size())};
}

Vector2 GlyphLayout::Layout(Font& font, const Rect& rect, std::string_view text, const TextStyle& style,
                            std::vector<GlyphQuad>* out) {
    auto& glyphs = GlyphScratch();
    auto& lines = LineScratch();
    BreakLines(font, text, style, style.wrap ? rect.width : 0.0f, glyphs, lines);
    const int px = std::max(1, static_cast<int>(std::lround(style.size)));
    const float lineHeight = font.LineHeight(px) * style.lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float blockWidth = 0.0f;
    for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);

    // The free height is shared out by the alignment: a 40 pixel block in a 100 pixel rectangle
    // starts 30 down for a fraction of 0.5. A block taller than the rectangle gives a negative
    // share and sticks out above it.
    const float top = rect.YMin() + (rect.height - blockHeight) * VerticalFraction(style.alignment);
    // The first baseline sits one ascent (plus half the extra line spacing) below the block's top.
    float baseline = top + (lineHeight - font.LineHeight(px)) * 0.5f + font.Ascent(px);

    if (out) {
        for (const Line& l : lines) {
            const float left = rect.XMin() + (rect.width - l.width) * HorizontalFraction(style.alignment);
            // Whole-pixel origins keep the glyph bitmaps aligned with the screen's pixels.
            const float x0 = std::round(left), y0 = std::round(baseline);
            for (size_t i = l.begin; i < l.end; ++i) {
                const LaidGlyph& lg = glyphs[i];
                if (!lg.glyph.hasBitmap) continue;
                const GlyphInfo& g = lg.glyph;
                const float gx = std::round(x0 + lg.x) + g.x0, gy = y0 + g.y0;
                out->push_back({Rect(gx, gy, g.x1 - g.x0, g.y1 - g.y0), g.u0, g.v0, g.u1, g.v1, lg.color});
            }
            baseline += lineHeight;
        }
    }
    return {blockWidth, blockHeight};
}

}  // namespace engine
