/*
 * Walks the draw list in order and turns each command into one immediate call on the 2D batch, so
 * later commands land over earlier ones. Creating the single instance also installs the default
 * font's metrics, which ties text layout to the font used here. Commands hold pointers and string
 * views, so what they refer to must stay alive until Draw returns.
 */
#include "engine/ui/UiBatchRenderer.h"

#include "engine/render/Font.h"
#include "engine/render/UiBatch.h"
#include "engine/ui/FontTextMetrics.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

UiBatchRenderer& UiBatchRenderer::Instance() {
    static UiBatchRenderer renderer;
    return renderer;
}

UiBatchRenderer::UiBatchRenderer() {
    // Before anything is laid out for drawing: labels measure with the font they are drawn in.
    if (const FontPtr& font = Font::Default()) {
        // Static because Install keeps only the pointer. Without a default font, the metrics
        // already in use stay.
        static FontTextMetrics metrics(*font);
        TextMetrics::Install(&metrics);
    }
}

void UiBatchRenderer::Draw(const UiDrawList& list, int screenWidth, int screenHeight) {
    (void)screenWidth;
    const float h = static_cast<float>(screenHeight);
    for (const UiDrawCommand& c : list.Commands()) {
        // Flips y to a top-left origin: on a 600-pixel-high screen, bounds from y 100 to 150 get
        // top edge 600 - 150 = 450.
        const Rect r{c.bounds.x, h - c.bounds.YMax(), c.bounds.width, c.bounds.height};
        switch (c.kind) {
            case UiDrawKind::Quad:
                UiBatch::DrawRect(r, c.color);
                break;
            case UiDrawKind::Image: {
                const TexturePtr texture = c.sprite ? c.sprite->texture : nullptr;
                if (!texture) {
                    UiBatch::DrawRect(r, c.color);
                } else if (c.imageType == ImageType::Sliced) {
                    const Vector4& b = c.sprite->border;
                    UiBatch::DrawSliced(r, texture, SliceBorder{b.x, b.y, b.z, b.w}, c.color);
                } else if (c.imageType == ImageType::Filled && c.fillMethod != FillMethod::Horizontal &&
                           c.fillMethod != FillMethod::Vertical) {
                    // Radial fills pass the amount for the batch to sweep. Horizontal and vertical
                    // ones take the last branch, as their rectangle and uv arrive already cut.
                    ImageFill fill;
                    fill.method = ImageFillMethod::Radial360;
                    fill.origin = c.fillOrigin;
                    fill.clockwise = c.fillClockwise;
                    UiBatch::DrawImage(r, texture, c.color, c.fillAmount, fill);
                } else {
                    UiBatch::DrawImage(r, texture, c.uv, c.color);
                }
                break;
            }
            case UiDrawKind::Text: {
                TextStyle style;
                style.size = c.fontSize;
                style.color = c.color;
                // The run's position already includes the label's alignment, so aligning again
                // would shift it.
                style.alignment = TextAnchor::UpperLeft;
                style.wrap = false;  // already laid out into runs
                style.richText = false;
                UiBatch::DrawText(r, c.text, style);
                break;
            }
        }
    }
}

}  // namespace engine
