#pragma once
// A picture or a plain colour in a rectangle. Simple images stretch the sprite over the rectangle (or fit
// it inside, keeping its shape, with preserveAspect); sliced ones keep the sprite's borders unstretched;
// filled ones show only `FillAmount` of it (0..1, clamped): a bar that shrinks from its far edge
// (Horizontal, Vertical) or a clock-hand sweep (Radial90/180/360) that the renderer cuts.
//
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left, 1 top-left,
// 2 top-right, 3 bottom-right; Radial180 0 bottom, 1 left, 2 top, 3 right; Radial360 0 bottom, 1 right,
// 2 top, 3 left.

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; NaN is taken as 0.
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's own pixel size (scaled by the canvas's reference pixels per unit
    // against the sprite's); nothing happens without a sprite.
    void SetNativeSize();

    Vector2 PreferredSize() const override;
    void Draw(UiDrawList& list) const override;

    // The part of the rectangle the picture covers (preserveAspect applied), in the object's own space.
    Rect PictureRect() const;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
