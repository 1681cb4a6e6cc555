/*
 * Lays out a label's text and turns it into draw commands. Layout compares the inputs of the
 * cached result with the current ones and calls Relayout when one differs; Relayout strips the
 * markup, measures the characters and breaks the lines into segments of one style. PreferredSize
 * and Draw both go through Layout first, since they read what it leaves behind. Alignment, colour
 * and vertical overflow are applied while drawing, so changing them costs no new layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/Utf8.h"

namespace engine {

Text::Text(const Text& other)
    : Graphic(other),
      font(other.font),
      fontSize(other.fontSize),
      alignment(other.alignment),
      horizontalOverflow(other.horizontalOverflow),
      verticalOverflow(other.verticalOverflow),
      supportRichText(other.supportRichText),
      lineSpacing(other.lineSpacing),
      text_(other.text_) {}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    // The version number lets Layout notice a new text without comparing strings.
    ++textVersion_;
}

const TextLayout& Text::Layout() const {
    const RectTransform* rt = GetRectTransform();
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    // -1 stands for no width limit. It also keeps a resized rectangle from forcing a new layout
    // when the text does not wrap.
    const float width = wrap && rt ? rt->Size().x : -1.0f;
    const TextMetrics* metrics = &TextMetrics::Current();
    if (layoutTextVersion_ != textVersion_ || layoutWidth_ != width || layoutFontSize_ != fontSize ||
        layoutLineSpacing_ != lineSpacing || layoutWrap_ != wrap || layoutRich_ != supportRichText ||
        layoutMetrics_ != metrics)
        Relayout(width, wrap);
    return layout_;
}

void Text::Relayout(float width, bool wrap) const {
    const TextMetrics& metrics = TextMetrics::Current();
    // A zero, negative or non-finite font size is measured as 0.
    const float baseSize = fontSize > 0.0f && std::isfinite(fontSize) ? fontSize : 0.0f;
    layoutTextVersion_ = textVersion_;
    layoutWidth_ = width;
    layoutFontSize_ = fontSize;
    layoutLineSpacing_ = lineSpacing;
    layoutWrap_ = wrap;
    layoutRich_ = supportRichText;
    layoutMetrics_ = &metrics;

    TextLayout& L = layout_;
    RichText::Parse(text_, supportRichText, L.plain, L.spans);
    L.segments.clear();
    L.lines.clear();
    // One height serves all lines and comes from the label's font size, so a larger <size> span
    // does not push lines apart.
    L.lineHeight = metrics.LineHeight(baseSize) * lineSpacing;
    L.maxLineWidth = 0.0f;

    const std::string& s = L.plain;
    // One entry per byte: a character's advance sits at its first byte and its other bytes stay 0,
    // so adding up any byte range that starts and ends between characters gives its width. Line
    // feeds and carriage returns stay 0 too.
    advances_.assign(s.size(), 0.0f);
    for (const RichTextSpan& span : L.spans) {
        const float size = span.size > 0.0f ? span.size : baseSize;
        for (size_t i = span.begin; i < span.end;) {
            const size_t at = i;
            const char32_t cp = utf8::Next(s, i);
            if (cp != U'\n' && cp != U'\r') advances_[at] = metrics.Advance(cp, size);
        }
    }
    const auto rangeWidth = [&](size_t a, size_t b) {
        float w = 0.0f;
        for (size_t k = a; k < b; ++k) w += advances_[k];
        return w;
    };

    size_t spanIndex = 0;
    // Stores bytes a to b as one line, cut into a segment per span it touches. Calls must come in
    // text order because `spanIndex` only moves forward. An empty range gives a line with no
    // segments, which still takes up height.
    const auto emitLine = [&](size_t a, size_t b) {
        TextLine line;
        line.firstSegment = static_cast<int>(L.segments.size());
        float x = 0.0f;
        while (spanIndex < L.spans.size() && L.spans[spanIndex].end <= a) ++spanIndex;
        for (size_t k = spanIndex; k < L.spans.size() && L.spans[k].begin < b; ++k) {
            const size_t from = std::max(a, L.spans[k].begin), to = std::min(b, L.spans[k].end);
            if (from >= to) continue;
            const float w = rangeWidth(from, to);
            L.segments.push_back({from, to, x, w, static_cast<int>(k)});
            x += w;
        }
        line.segmentCount = static_cast<int>(L.segments.size()) - line.firstSegment;
        line.width = x;
        L.maxLineWidth = std::max(L.maxLineWidth, x);
        L.lines.push_back(line);
    };

    const bool wraps = wrap && width > 0.0f;
    size_t lineStart = 0, lastSpace = std::string::npos;
    float lineWidth = 0.0f;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '\n') {
            emitLine(lineStart, i);
            lineStart = ++i;
            lineWidth = 0.0f;
            lastSpace = std::string::npos;
            continue;
        }
        size_t next = i;
        utf8::Next(s, next);
        const float adv = rangeWidth(i, next);
        // Requiring i > lineStart puts at least one character on a line, even one wider than the
        // limit; without it the loop would never advance. The small margin absorbs rounding in the
        // sums.
        if (wraps && i > lineStart && lineWidth + adv > width + 1e-4f) {
            if (s[i] == ' ') {  // the break eats the space
                emitLine(lineStart, i);
                lineStart = i = next;
                lineWidth = 0.0f;
                lastSpace = std::string::npos;
            } else if (lastSpace != std::string::npos) {
                // The line ends at the last space, which is dropped, and the start of the current
                // word moves down. With 10-wide characters and a width of 70, "hello world"
                // overflows at the 'o' of "world": "hello" is stored and the new line begins with
                // "w", 10 wide.
                emitLine(lineStart, lastSpace);
                lineStart = lastSpace + 1;
                lineWidth = rangeWidth(lineStart, i);
                lastSpace = std::string::npos;
            } else {  // a word longer than the line breaks inside
                emitLine(lineStart, i);
                lineStart = i;
                lineWidth = 0.0f;
            }
            // `i` is tried again against the new line, except where the space was eaten and `i`
            // has already moved past it.
            continue;
        }
        if (s[i] == ' ') lastSpace = i;
        lineWidth += adv;
        i = next;
    }
    // A closing line feed opens one more empty line, so "a\n" has two lines. A trailing space
    // eaten by a break does not.
    if (lineStart < s.size() || L.lines.empty() || (!s.empty() && s.back() == '\n'))
        emitLine(lineStart, s.size());
    // An empty text passes the test above and gets a line; removing it gives the text zero height
    // and nothing to draw.
    if (s.empty()) L.lines.clear();
}

Vector2 Text::PreferredSize() const {
    // Must come before the loop, which reads the advances that the layout fills in.
    const TextLayout& L = Layout();
    // The widest line between line feeds, ignoring wrapping.
    float widest = 0.0f, w = 0.0f;
    for (size_t i = 0; i < L.plain.size(); ++i) {
        if (L.plain[i] == '\n') {
            widest = std::max(widest, w);
            w = 0.0f;
        } else {
            w += advances_[i];
        }
    }
    widest = std::max(widest, w);
    // The height does count wrapped lines, unlike the width.
    return {widest, static_cast<float>(L.lines.size()) * L.lineHeight};
}

void Text::Draw(UiDrawList& list) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const TextLayout& L = Layout();
    if (L.lines.empty()) return;
    const Rect r = rt->LocalRect();
    const Affine2D& m = rt->LocalToScreen();
    // One font size serves both axes, so a squashed parent shrinks the text to its smaller scale and a
    // parent flattened to nothing hides it, as it does an image.
    const float scale = std::min(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
    if (!(scale > 0.0f)) return;
    const float lh = L.lineHeight;
    const float total = static_cast<float>(L.lines.size()) * lh;
    // The fraction shares out the spare height: in a rectangle 100 high with three lines of 20, a
    // fraction of 0.5 starts the text 20 below the top edge. Text taller than the rectangle makes
    // the spare height negative and sticks out.
    const float top = r.YMax() - (r.height - total) * VerticalFraction(alignment);
    const float groupAlpha = rt->GroupAlpha();
    const Color& tint = RendererColor();

    for (size_t k = 0; k < L.lines.size(); ++k) {
        const float y1 = top - static_cast<float>(k) * lh;
        const float y0 = y1 - lh;
        // Lines are dropped whole, not clipped: with a height of 50 and lines of 20 starting at
        // the top, the third would reach 60 and is skipped.
        if (verticalOverflow == VerticalWrapMode::Truncate &&
            (y0 < r.YMin() - 1e-3f || y1 > r.YMax() + 1e-3f))
            continue;
        const TextLine& line = L.lines[k];
        const float x0 = r.XMin() + (r.width - line.width) * HorizontalFraction(alignment);
        for (int s = 0; s < line.segmentCount; ++s) {
            const TextSegment& seg = L.segments[static_cast<size_t>(line.firstSegment + s)];
            const RichTextSpan& span = L.spans[static_cast<size_t>(seg.span)];
            UiDrawCommand& cmd = list.Add();
            cmd.kind = UiDrawKind::Text;
            const float xa = x0 + seg.x, xb = xa + seg.width;
            // Corners run bottom-left, top-left, top-right, bottom-right, the same order as
            // RectTransform::GetScreenCorners.
            cmd.corners[0] = m.Apply({xa, y0});
            cmd.corners[1] = m.Apply({xa, y1});
            cmd.corners[2] = m.Apply({xb, y1});
            cmd.corners[3] = m.Apply({xb, y0});
            // Bounds come from the mapped corners because a turned label's box is no longer
            // aligned with the screen.
            Vector2 lo = cmd.corners[0], hi = cmd.corners[0];
            for (int c = 1; c < 4; ++c) {
                lo = Vector2::Min(lo, cmd.corners[c]);
                hi = Vector2::Max(hi, cmd.corners[c]);
            }
            cmd.bounds = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
            // A span's colour replaces the label's own, but the tint and the group alpha still
            // apply, so coloured words fade along with the rest.
            Color c = (span.hasColor ? span.color : color) * tint;
            c.a *= groupAlpha;
            cmd.color = c;
            cmd.text = std::string_view(L.plain).substr(seg.begin, seg.end - seg.begin);
            cmd.fontSize = (span.size > 0.0f ? span.size : fontSize) * scale;
            cmd.bold = span.bold;
            cmd.italic = span.italic;
        }
    }
}

}  // namespace engine
