/*
 * Turns a sprite or plain colour into one draw command in screen space. Draw takes the rectangle
 * from PictureRect, derives texture coordinates from the sprite, cuts both for straight fills, and
 * then transforms the corners. Radial fills pass through uncut, with their settings copied into
 * the command. SetNativeSize and PreferredSize share NativeScale, so the size a layout group reads
 * matches the size set directly.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// A reference of 100 and a sprite of 200 pixels per unit give 0.5. Without a canvas the reference
// is 100, and a sprite value of zero or less gives 1 instead of a division by zero.
float NativeScale(const Sprite& s, const RectTransform* rt) {
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    const float reference = canvas ? canvas->referencePixelsPerUnit : 100.0f;
    return s.pixelsPerUnit > 0.0f ? reference / s.pixelsPerUnit : 1.0f;
}
}  // namespace

void Image::SetFillAmount(float amount) {
    // NaN is tested first because comparisons with it are false, so a clamp could let it through.
    fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!sprite || !rt) return;
    const float k = NativeScale(*sprite, rt);
    // Keep the anchors; the size comes out as the picture's.
    rt->SetAnchorMax(rt->AnchorMin());
    // With both anchors on one point their span is zero, so the size delta is the whole size: 64
    // by 32 pixels at k = 0.5 become 32 by 16.
    rt->SetSizeDelta({sprite->rect.width * k, sprite->rect.height * k});
}

Vector2 Image::PreferredSize() const {
    if (!sprite) return Vector2::zero;
    const float k = NativeScale(*sprite, GetRectTransform());
    return {sprite->rect.width * k, sprite->rect.height * k};
}

Rect Image::PictureRect() const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return {};
    Rect r = rt->LocalRect();
    // Sliced images always take the full rectangle. The size tests keep zero out of the divisions
    // below.
    if (!preserveAspect || !sprite || type == ImageType::Sliced || sprite->rect.width <= 0.0f ||
        sprite->rect.height <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    const float spriteAspect = sprite->rect.width / sprite->rect.height;
    const float rectAspect = r.width / r.height;
    const Vector2 pivot = rt->Pivot();
    // A 200 by 100 sprite in a 100 by 100 rectangle has aspect 2 against 1, so its height becomes
    // 50. The spare 50 is split by the pivot: at 0.5 the picture moves up by 25.
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::Draw(UiDrawList& list) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Rect r = PictureRect();
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (sprite && sprite->textureSize.x > 0.0f && sprite->textureSize.y > 0.0f) {
        const Rect& s = sprite->rect;
        uv = {s.x / sprite->textureSize.x, s.y / sprite->textureSize.y, s.width / sprite->textureSize.x,
              s.height / sprite->textureSize.y};
    }
    const bool filled = type == ImageType::Filled;
    // Leaves before list.Add(), so an empty fill adds no command.
    if (filled && fillAmount_ <= 0.0f) return;
    if (filled && (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)) {
        // Cut the quad and its texture coordinates; the origin edge stays.
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        const bool fromFar = fillOrigin == 1;
        const float f = fillAmount_;
        if (horizontal) {
            if (fromFar) {
                // The shift needs the full width, so it comes before the scaling. With a width of
                // 200 and f = 0.25, x moves by 150 and 50 remains at the far edge.
                r.x += r.width * (1.0f - f);
                uv.x += uv.width * (1.0f - f);
            }
            r.width *= f;
            uv.width *= f;
        } else {
            if (fromFar) {
                r.y += r.height * (1.0f - f);
                uv.y += uv.height * (1.0f - f);
            }
            r.height *= f;
            uv.height *= f;
        }
    }
    UiDrawCommand& cmd = list.Add();
    cmd.kind = sprite ? UiDrawKind::Image : UiDrawKind::Quad;
    const Affine2D& m = rt->LocalToScreen();
    cmd.corners[0] = m.Apply({r.XMin(), r.YMin()});
    cmd.corners[1] = m.Apply({r.XMin(), r.YMax()});
    cmd.corners[2] = m.Apply({r.XMax(), r.YMax()});
    cmd.corners[3] = m.Apply({r.XMax(), r.YMin()});
    // The rectangle may be turned, so the bounds have to be taken over all four transformed
    // corners.
    Vector2 lo = cmd.corners[0], hi = cmd.corners[0];
    for (int i = 1; i < 4; ++i) {
        lo = Vector2::Min(lo, cmd.corners[i]);
        hi = Vector2::Max(hi, cmd.corners[i]);
    }
    cmd.bounds = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    cmd.color = DrawColor();
    // A bare pointer: the command takes no share in the ownership that this image holds.
    cmd.sprite = sprite.get();
    cmd.uv = uv;
    cmd.imageType = type;
    cmd.fillMethod = fillMethod;
    cmd.fillAmount = filled ? fillAmount_ : 1.0f;
    cmd.fillOrigin = fillOrigin;
    cmd.fillClockwise = fillClockwise;
    if (sprite && type == ImageType::Sliced) {
        // At a scale of 2, a border of 8 canvas units becomes 16 pixels. The absolute value keeps
        // borders positive under mirroring.
        const float k = m.a != 0.0f ? std::fabs(m.a) : 1.0f;  // canvas units to pixels
        cmd.border =
            Vector4(sprite->border.x * k, sprite->border.y * k, sprite->border.z * k, sprite->border.w * k);
    }
}

}  // namespace engine
