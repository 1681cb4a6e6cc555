#pragma once
// The 2D layer the user interface draws into: immediate calls in screen pixels (origin top-left, y down)
// that collect coloured and textured quads, nine-sliced images, filled images and text during the frame.
// The renderer draws them over the finished 3D frame (after post-processing, so a grey death screen keeps
// its coloured buttons) and starts the next frame empty. Quads that follow each other with the same texture
// and clip rectangle share one draw call, so draw a panel's pieces together.
//
// Everything here works without a GPU: headless runs collect and drop the quads, and tests can read them.
//
//   UiBatch::DrawRect({10, 10, 200, 40}, Color(0, 0, 0, 0.5f));
//   UiBatch::DrawText({10, 10, 200, 40}, "Reward: 35", 24, Color::white, TextAnchor::MiddleCenter);

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphLayout.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class ImageFillMethod {
    Horizontal,  // origin 0: from the left, 1: from the right
    Vertical,    // origin 0: from the bottom, 1: from the top
    Radial360,   // from the top, clockwise (or counter-clockwise)
};

struct ImageFill {
    ImageFillMethod method = ImageFillMethod::Horizontal;
    int origin = 0;
    bool clockwise = true;
};

// Texture borders in pixels that keep their size when a nine-sliced image stretches.
struct SliceBorder {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
};

struct UiVertex {
    float x, y;  // screen pixels
    float u, v;
    uint32_t color;  // RGBA bytes, red in the lowest byte
};

struct UiBatchCommand {
    TexturePtr texture;  // null: plain colour
    Rect clip;
    bool clipped = false;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiBatch {
public:
    static void DrawRect(const Rect& rect, const Color& color);
    // The whole texture (or the uv rectangle of it) over the rect; fillAmount 0..1 shows that part of it.
    static void DrawImage(const Rect& rect, const TexturePtr& texture, const Color& color,
                          float fillAmount = 1.0f, const ImageFill& fill = {});
    static void DrawImage(const Rect& rect, const TexturePtr& texture, const Rect& uvRect,
                          const Color& color);
    static void DrawSliced(const Rect& rect, const TexturePtr& texture, const SliceBorder& border,
                           const Color& color);
    // Text with the default font (or the one given to SetFont); see GlyphLayout for wrapping and tags.
    static void DrawText(const Rect& rect, std::string_view text, float size, const Color& color,
                         TextAnchor alignment = TextAnchor::UpperLeft);
    static void DrawText(const Rect& rect, std::string_view text, const TextStyle& style);
    // The size text would take (wrapWidth <= 0: no wrapping).
    static Vector2 MeasureText(std::string_view text, float size, float wrapWidth = 0.0f);

    // Clips everything drawn until the matching PopClip to the rect (intersected with the outer clip).
    static void PushClip(const Rect& rect);
    static void PopClip();

    static void SetFont(FontPtr font);
    static Font* CurrentFont();

    // What has been collected this frame.
    static const std::vector<UiVertex>& Vertices();
    static const std::vector<uint32_t>& Indices();
    static const std::vector<UiBatchCommand>& Commands();
    static int TriangleCount();
    // Drops everything collected (the renderer calls it after drawing; headless runs at the end of frame).
    static void Clear();
    // Clear, and forget the font and the clip stack (engine shutdown).
    static void Reset();

    static uint32_t PackColor(const Color& c);
};

}  // namespace engine
