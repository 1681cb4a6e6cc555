#pragma once
// The rectangle of a user-interface object inside its parent's rectangle: anchors (fractions of the
// parent's rectangle that the corners follow), a pivot (the point the object turns and scales about, as a
// fraction of its own size), the anchored position (the pivot's offset from the anchor point) and the size
// delta (what the size adds to the anchors' span).
//
// The layout pass of the interface (UiSystem) turns these into a size, a map to screen pixels (origin at the
// bottom-left, y up) and the object's Transform local position. The Transform stays the owner of rotation
// and scale: its local rotation and local scale turn and scale the rectangle about the pivot. Writing the
// Transform's local position (a tween, a script) moves the anchored position by the same amount at the next
// layout, so both ways of moving an object agree. Results are those of the last layout pass (every frame
// before pointer routing and before drawing; Canvas::ForceUpdateCanvases runs one at once).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Affine2D.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Selectable;

enum class RectAxis { Horizontal, Vertical };

class RectTransform final : public Component {
public:
    RectTransform() = default;
    // Copies the settings; the layout results and links are rebuilt for the copy.
    RectTransform(const RectTransform& other);
    ~RectTransform() override;

    void Awake() override;

    // The object's rectangle, or null when it has none (or is not yet awake).
    static RectTransform* Of(const GameObject& go);

    const Vector2& AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v) { anchorMin_ = v; }
    const Vector2& AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v) { anchorMax_ = v; }
    void SetAnchors(const Vector2& min, const Vector2& max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    const Vector2& Pivot() const { return pivot_; }
    void SetPivot(const Vector2& v) { pivot_ = v; }
    const Vector2& AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& v) { anchoredPosition_ = v; }
    const Vector2& SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v) { sizeDelta_ = v; }
    // Makes the size along one axis `size`, whatever the anchors' span (from the last layout) is.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors at the parent's corners, no offsets: the object covers its parent.
    void Stretch();

    // Results of the last layout pass.
    // The size in the canvas's units (screen pixels divided by the canvas scale factor).
    const Vector2& Size() const { return size_; }
    // The rectangle in the object's own space, relative to the pivot: (-pivot * size, size).
    Rect LocalRect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
    // The object's own space to screen pixels.
    const Affine2D& LocalToScreen() const { return toScreen_; }
    // Axis-aligned bounds of the four corners, in screen pixels.
    const Rect& ScreenRect() const { return screenRect_; }
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(Vector2 out[4]) const;
    // Whether a screen point falls inside the (possibly turned) rectangle; edges as Rect::Contains.
    bool ContainsScreenPoint(const Vector2& screen) const;
    // The screen point in the object's own space (relative to the pivot); false for a flattened object.
    bool ScreenToLocalPoint(const Vector2& screen, Vector2& local) const;
    // The product of the canvas groups above and on this object, and their flags.
    float GroupAlpha() const { return groupAlpha_; }
    bool GroupInteractable() const { return groupInteractable_; }
    bool GroupBlocksRaycasts() const { return groupBlocksRaycasts_; }
    // The root canvas that laid this object out last; null before the first layout or outside a canvas.
    Canvas* GetCanvas() const;
    // Place in the drawing order of its canvas (0 drawn first); -1 when not drawn.
    int DrawOrder() const { return drawOrder_; }

    // The interface components on the same object (refreshed when its component list changes).
    Graphic* GetGraphic() const;
    CanvasGroup* GetCanvasGroup() const;
    LayoutGroup* GetLayoutGroup() const;
    LayoutElement* GetLayoutElement() const;
    Selectable* GetSelectable() const;

private:
    friend class UiSystem;
    friend class LayoutGroup;
    void RefreshLinks() const;
    // The layout pass: the canvas's own rectangle, then each child from its parent.
    void ComputeAsRoot(const Vector2& canvasSize, float scaleFactor);
    void ComputeFrom(const RectTransform& parent);
    void FinishGeometry();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f, 0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 writtenLocal_{0.0f, 0.0f};  // the Transform local position the last layout wrote

    Vector2 size_{0.0f, 0.0f};
    Affine2D toScreen_;
    Rect screenRect_;
    float groupAlpha_ = 1.0f;
    bool groupInteractable_ = true;
    bool groupBlocksRaycasts_ = true;
    int drawOrder_ = -1;
    Ref<Canvas> canvas_;

    mutable size_t linkedComponentCount_ = 0;
    mutable Ref<Graphic> graphic_;
    mutable Ref<CanvasGroup> group_;
    mutable Ref<LayoutGroup> layoutGroup_;
    mutable Ref<LayoutElement> layoutElement_;
    mutable Ref<Selectable> selectable_;
};

}  // namespace engine
