/*
 * Collects the frame's 2D drawing into one shared vertex list, one index list and a list of draw
 * commands. Shapes, images and glyphs all end up in AddFan, which asks CommandFor for a command
 * and appends its triangles there. Commands keep the order of the calls, so later drawing lies on
 * top. Clips and the font are state that applies to the calls after them; Clear empties the
 * geometry and clips but keeps the font, while Reset drops that too.
 */
#include "engine/render/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

struct BatchState {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatchCommand> commands;
    std::vector<Rect> clips;
    std::vector<GlyphQuad> glyphs;  // scratch for text
    FontPtr font;
    bool fontChosen = false;
};

// Built on first use and shared by all the static methods without a lock, so calls must not
// overlap between threads.
BatchState& State() {
    static BatchState s;
    return s;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Rects that don't overlap give an empty rect instead of a negative size: 0..10 against 20..30
    // becomes 20..20.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// The command new geometry goes into: the last one if texture and clip match, else a new one.
UiBatchCommand& CommandFor(const TexturePtr& texture) {
    BatchState& s = State();
    RenderSystem::Get();  // the render system clears the batch every frame, also headless
    const bool clipped = !s.clips.empty();
    const Rect clip = clipped ? s.clips.back() : Rect{};
    // Only the last command may be extended. Adding to an earlier one with the same texture would
    // change the drawing order and break its contiguous index range.
    if (!s.commands.empty()) {
        UiBatchCommand& last = s.commands.back();
        if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip))
            return last;
    }
    s.commands.push_back({texture, clip, clipped, static_cast<uint32_t>(s.indices.size()), 0});
    return s.commands.back();
}

// A polygon given as a fan around its first vertex.
void AddFan(const TexturePtr& texture, const UiVertex* v, int count) {
    if (count < 3) return;
    BatchState& s = State();
    // This must come before the indices are appended, because a new command takes the current
    // index count as its firstIndex. The reference stays valid since no command is added before
    // its last use.
    UiBatchCommand& cmd = CommandFor(texture);
    const uint32_t base = static_cast<uint32_t>(s.vertices.size());
    s.vertices.insert(s.vertices.end(), v, v + count);
    // Indices count from the start of the whole vertex list. Four vertices at base 8 give 8, 9, 10
    // and 8, 10, 11.
    for (int i = 1; i + 1 < count; ++i) s.indices.insert(s.indices.end(), {base, base + i, base + i + 1});
    cmd.indexCount += static_cast<uint32_t>((count - 2) * 3);
}

// A quad from screen rect r with uvs: (u0, v0) at the top-left corner, (u1, v1) at the bottom-right.
void AddQuad(const TexturePtr& texture, const Rect& r, float u0, float v0, float u1, float v1,
             uint32_t color) {
    // Empty quads stop here, before they could open a command and split a batch.
    if (r.width == 0.0f || r.height == 0.0f) return;
    const UiVertex q[4] = {{r.XMin(), r.YMin(), u0, v0, color},
                           {r.XMax(), r.YMin(), u1, v0, color},
                           {r.XMax(), r.YMax(), u1, v1, color},
                           {r.XMin(), r.YMax(), u0, v1, color}};
    AddFan(texture, q, 4);
}

// Linear uv across the rect for a point in it.
UiVertex PointIn(const Rect& r, const Rect& uv, float x, float y, uint32_t color) {
    const float fx = r.width != 0 ? (x - r.x) / r.width : 0.0f,
                fy = r.height != 0 ? (y - r.y) / r.height : 0.0f;
    // Screen y grows downwards and v upwards, so the rect's top edge gets the highest v.
    return {x, y, uv.x + fx * uv.width, uv.y + uv.height - fy * uv.height, color};
}

// Draws a pie slice of the rect as a fan: the centre, the top middle, each corner the sweep
// passes, then the point where it ends. For a square at amount 0.5 the sweep is 180 degrees and
// passes the corners at 45 and 135, giving 5 vertices and 3 triangles.
void AddRadial(const TexturePtr& texture, const Rect& r, float amount, bool clockwise, uint32_t color) {
    const Rect uv{0, 0, 1, 1};
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Angles measured from straight up, growing clockwise on screen (y down).
    auto boundary = [&](float angle) {
        const float dx = std::sin(angle), dy = -std::cos(angle);
        // The distance along the ray to the vertical and horizontal sides; the nearer one is where
        // it leaves the rect. The huge value stands in when the ray runs parallel to a side,
        // avoiding a division by almost zero.
        const float sx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        const float sy = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        const float s = std::min(sx, sy);
        return std::pair{cx + dx * s, cy + dy * s};
    };
    const float sweep = amount * 2.0f * Mathf::PI;
    // Top right, bottom right, bottom left and top left. The set is symmetric about the vertical
    // axis, so negating the angles for a counter-clockwise fill still hits the corners.
    const float cornerAngles[4] = {std::atan2(hw, hh), Mathf::PI - std::atan2(hw, hh),
                                   Mathf::PI + std::atan2(hw, hh), 2.0f * Mathf::PI - std::atan2(hw, hh)};
    // At most 7 are used: the centre, the start, four corners and the end.
    UiVertex fan[8];
    int n = 0;
    fan[n++] = PointIn(r, uv, cx, cy, color);
    auto add = [&](float a) {
        const float screenAngle = clockwise ? a : -a;
        auto [x, y] = boundary(screenAngle);
        fan[n++] = PointIn(r, uv, x, y, color);
    };
    add(0.0f);
    for (float c : cornerAngles)
        if (c < sweep) add(c);
    add(sweep);
    // Mirrored points run counter-clockwise; reversing all but the centre restores the winding
    // that AddQuad uses.
    if (!clockwise) std::reverse(fan + 1, fan + n);
    AddFan(texture, fan, n);
}

}  // namespace

uint32_t UiBatch::PackColor(const Color& c) {
    const Color32 b = c.ToColor32();
    // Opaque red, bytes 255, 0, 0, 255, packs to 0xFF0000FF.
    return static_cast<uint32_t>(b.r) | (static_cast<uint32_t>(b.g) << 8) |
           (static_cast<uint32_t>(b.b) << 16) | (static_cast<uint32_t>(b.a) << 24);
}

void UiBatch::DrawRect(const Rect& rect, const Color& color) {
    AddQuad(nullptr, rect, 0, 1, 1, 0, PackColor(color));
}

void UiBatch::DrawImage(const Rect& rect, const TexturePtr& texture, const Rect& uvRect, const Color& color) {
    // YMax goes first because the quad starts at its top edge and v grows upwards.
    AddQuad(texture, rect, uvRect.XMin(), uvRect.YMax(), uvRect.XMax(), uvRect.YMin(), PackColor(color));
}

void UiBatch::DrawImage(const Rect& rect, const TexturePtr& texture, const Color& color, float fillAmount,
                        const ImageFill& fill) {
    // NaN counts as an empty fill and draws nothing.
    const float amount = std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const uint32_t c = PackColor(color);
    if (amount >= 1.0f) {
        AddQuad(texture, rect, 0, 1, 1, 0, c);
        return;
    }
    switch (fill.method) {
        case ImageFillMethod::Horizontal: {
            // The rect and the uvs are cut by the same share, so the image is revealed and not
            // squeezed. At amount 0.25 from the right, a 200 wide rect keeps its last 50 pixels
            // with u from 0.75 to 1.
            const float w = rect.width * amount;
            const bool fromRight = fill.origin == 1;
            const Rect part(fromRight ? rect.x + rect.width - w : rect.x, rect.y, w, rect.height);
            const float u0 = fromRight ? 1.0f - amount : 0.0f, u1 = fromRight ? 1.0f : amount;
            AddQuad(texture, part, u0, 1, u1, 0, c);
            break;
        }
        case ImageFillMethod::Vertical: {
            // At amount 0.25 from the bottom, a 40 high rect keeps its lowest 10 pixels with v
            // from 0 to 0.25; from the top, v runs from 0.75 to 1.
            const float h = rect.height * amount;
            const bool fromTop = fill.origin == 1;
            const Rect part(rect.x, fromTop ? rect.y : rect.y + rect.height - h, rect.width, h);
            const float vTop = fromTop ? 1.0f : amount, vBottom = fromTop ? 1.0f - amount : 0.0f;
            AddQuad(texture, part, 0, vTop, 1, vBottom, c);
            break;
        }
        case ImageFillMethod::Radial360:
            AddRadial(texture, rect, amount, fill.clockwise, c);
            break;
    }
}

void UiBatch::DrawSliced(const Rect& rect, const TexturePtr& texture, const SliceBorder& border,
                         const Color& color) {
    if (!texture) {
        DrawRect(rect, color);
        return;
    }
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    // Borders shrink together when the rect is smaller than both of them.
    const float sx = std::min(1.0f, rect.width / std::max(border.left + border.right, 1e-6f));
    // Two borders of 10 in a rect 10 high are scaled by 0.5 to 5 each, leaving no middle row. The
    // tiny minimum avoids dividing by zero when there are no borders.
    const float sy = std::min(1.0f, rect.height / std::max(border.top + border.bottom, 1e-6f));
    const float xs[4] = {rect.XMin(), rect.XMin() + border.left * sx, rect.XMax() - border.right * sx,
                         rect.XMax()};
    const float ys[4] = {rect.YMin(), rect.YMin() + border.top * sy, rect.YMax() - border.bottom * sy,
                         rect.YMax()};
    // The uv cuts use the unscaled borders, so a shrunken border still shows its whole strip of
    // the texture. A border of 8 on a 32 pixel texture cuts at 0.25.
    const float us[4] = {0.0f, border.left / tw, 1.0f - border.right / tw, 1.0f};
    const float vs[4] = {1.0f, 1.0f - border.top / th, border.bottom / th, 0.0f};
    const uint32_t c = PackColor(color);
    // Rows and columns of zero size are skipped by AddQuad, and the remaining pieces share one
    // command.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            AddQuad(texture, Rect::MinMaxRect(xs[col], ys[row], xs[col + 1], ys[row + 1]), us[col], vs[row],
                    us[col + 1], vs[row + 1], c);
}

void UiBatch::DrawText(const Rect& rect, std::string_view text, float size, const Color& color,
                       TextAnchor alignment) {
    TextStyle style;
    style.size = size;
    style.color = color;
    style.alignment = alignment;
    DrawText(rect, text, style);
}

void UiBatch::DrawText(const Rect& rect, std::string_view text, const TextStyle& style) {
    Font* font = CurrentFont();
    if (!font || text.empty()) return;
    BatchState& s = State();
    // The scratch list is reused between calls to save allocations, so it must be emptied first.
    s.glyphs.clear();
    GlyphLayout::Layout(*font, rect, text, style, &s.glyphs);
    // The atlas may have been rebuilt while laying out: every quad refers to the current atlas.
    const TexturePtr& atlas = font->Atlas();
    // Colour travels with the vertices, so glyphs of different colours still share a command.
    for (const GlyphQuad& g : s.glyphs) AddQuad(atlas, g.rect, g.u0, g.v0, g.u1, g.v1, PackColor(g.color));
}

Vector2 UiBatch::MeasureText(std::string_view text, float size, float wrapWidth) {
    Font* font = CurrentFont();
    if (!font) return {};
    TextStyle style;
    style.size = size;
    return GlyphLayout::Measure(*font, text, style, wrapWidth);
}

void UiBatch::PushClip(const Rect& rect) {
    BatchState& s = State();
    // Each entry is already cut by those below it, so CommandFor needs only the top one.
    s.clips.push_back(s.clips.empty() ? Rect::MinMaxRect(rect.XMin(), rect.YMin(), rect.XMax(), rect.YMax())
                                      : Intersect(s.clips.back(), rect));
}

void UiBatch::PopClip() {
    BatchState& s = State();
    // An extra PopClip does nothing.
    if (!s.clips.empty()) s.clips.pop_back();
}

void UiBatch::SetFont(FontPtr font) {
    State().font = std::move(font);
    // Marks even a null font as chosen, so SetFont(nullptr) turns text off instead of bringing
    // back the default.
    State().fontChosen = true;
}

Font* UiBatch::CurrentFont() {
    BatchState& s = State();
    // The default font is asked for once, at first need. If that gives null, it isn't tried again
    // until Reset; SetFont can still supply one.
    if (!s.fontChosen) {
        s.font = Font::Default();
        s.fontChosen = true;
    }
    return s.font.get();
}

// The lists are live, not copies: later drawing extends them and Clear empties them.
const std::vector<UiVertex>& UiBatch::Vertices() {
    return State().vertices;
}
const std::vector<uint32_t>& UiBatch::Indices() {
    return State().indices;
}
const std::vector<UiBatchCommand>& UiBatch::Commands() {
    return State().commands;
}
int UiBatch::TriangleCount() {
    return static_cast<int>(State().indices.size() / 3);
}

void UiBatch::Clear() {
    BatchState& s = State();
    s.vertices.clear();
    s.indices.clear();
    s.commands.clear();
    s.clips.clear();  // an unbalanced PushClip must not clip the next frame
}

void UiBatch::Reset() {
    Clear();
    BatchState& s = State();
    s.font.reset();
    // Lets the next CurrentFont ask for the default font again.
    s.fontChosen = false;
}

}  // namespace engine
