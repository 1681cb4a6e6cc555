#pragma once
// What the interface wants drawn this frame, in drawing order: coloured quads, images and runs of text,
// in screen pixels with the origin at the bottom-left. The draw pass fills it from every canvas; a
// UiRenderer turns it into pixels (the windowed platform's renderer), and tests read it headless. The list
// is kept between frames so that steady-state frames reuse its storage.

#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/TextAnchor.h"

namespace engine {

struct Sprite;

enum class UiDrawKind : uint8_t { Quad, Image, Text };
enum class ImageType : uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct UiDrawCommand {
    UiDrawKind kind = UiDrawKind::Quad;
    // The quad's corners (bottom-left, top-left, top-right, bottom-right) and their axis-aligned bounds.
    Vector2 corners[4];
    Rect bounds;
    Color color;
    // Images: the picture (may be null: a plain quad), the texture coordinates of the quad (0..1), how it
    // fills; a horizontal or vertical fill is already cut into `corners` and `uv`, a radial fill is left to
    // the renderer (`fillAmount` of the circle from `fillOrigin`, clockwise or not). `border` is the sliced
    // border in screen pixels (left, bottom, right, top).
    const Sprite* sprite = nullptr;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    Vector4 border;
    // Text: one run of one colour on one line, starting at `corners[1]` (top-left); `fontSize` in pixels.
    std::string_view text;
    float fontSize = 0.0f;
    bool bold = false;
    bool italic = false;
};

class UiDrawList {
public:
    void Clear() { commands_.clear(); }
    UiDrawCommand& Add() { return commands_.emplace_back(); }
    const std::vector<UiDrawCommand>& Commands() const { return commands_; }
    size_t Size() const { return commands_.size(); }

private:
    std::vector<UiDrawCommand> commands_;
};

}  // namespace engine
