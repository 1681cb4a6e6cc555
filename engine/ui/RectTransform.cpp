/*
 * Turns anchors, pivot and size delta into a size, a local-to-screen matrix and a screen bounding
 * box. The root goes through ComputeAsRoot and the others through ComputeFrom, parents before
 * children, since each reads its parent's fresh results. Hit tests and corner queries use those
 * stored results, so they reflect the last layout and not later changes to the inputs. Two caches
 * serve the layout pass: a table from object slot to rectangle, and links to sibling components.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {
// Rectangles by the slot of their game object, so the layout pass finds a child's rectangle without a
// search through its components.
std::vector<Ref<RectTransform>>& Table() {
    static std::vector<Ref<RectTransform>> table;
    return table;
}
}  // namespace

// The links to sibling components are not copied, so the copy finds those of its own object. The
// last written position is copied, so a Transform that starts at the same position is not taken
// for one that was moved.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_),
      writtenLocal_(other.writtenLocal_),
      size_(other.size_) {}

RectTransform::~RectTransform() = default;

void RectTransform::Awake() {
    auto& table = Table();
    const uint32_t slot = GetGameObject().SlotIndex();
    if (table.size() <= slot) table.resize(slot + 1);
    table[slot] = Ref<RectTransform>(this);
}

RectTransform* RectTransform::Of(const GameObject& go) {
    auto& table = Table();
    const uint32_t slot = go.SlotIndex();
    if (slot < table.size()) {
        RectTransform* rt = table[slot].Get();
        // The slot's entry may belong to another object, so the owner is compared before the entry
        // is trusted.
        if (rt && &rt->GetGameObject() == &go) return rt;
    }
    // Not registered yet (added while its object was being built): look once and remember it.
    RectTransform* rt = go.GetComponent<RectTransform>();
    // Only a hit is remembered; an object without a rectangle is searched again on each call.
    if (rt) {
        if (table.size() <= slot) table.resize(slot + 1);
        table[slot] = Ref<RectTransform>(rt);
    }
    return rt;
}

// With a size of 300 and a delta of -20 the span is 320, so asking for 200 sets the delta to -120.
// Updating size_ as well keeps the span at 320 for a second call before the next layout.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    const float span = size_[i] - sizeDelta_[i];  // the anchors' span at the last layout
    sizeDelta_[i] = size - span;
    size_[i] = size;
}

// The pivot stays as it is, and the size follows the parent at the next layout.
void RectTransform::Stretch() {
    anchorMin_ = Vector2::zero;
    anchorMax_ = Vector2::one;
    anchoredPosition_ = Vector2::zero;
    sizeDelta_ = Vector2::zero;
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    const Rect r = LocalRect();
    out[0] = toScreen_.Apply({r.XMin(), r.YMin()});
    out[1] = toScreen_.Apply({r.XMin(), r.YMax()});
    out[2] = toScreen_.Apply({r.XMax(), r.YMax()});
    out[3] = toScreen_.Apply({r.XMax(), r.YMin()});
}

// Fails when the matrix has no inverse, for example at zero scale, and then leaves `local`
// untouched.
bool RectTransform::ScreenToLocalPoint(const Vector2& screen, Vector2& local) const {
    Affine2D inverse;
    if (!toScreen_.Invert(inverse)) return false;
    local = inverse.Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const {
    // Unturned and unmirrored, the screen box is exactly the rectangle. For a turned one the box
    // also covers area outside its edges, so the point is tested in local space.
    if (toScreen_.IsAxisAligned() && toScreen_.a > 0.0f && toScreen_.d > 0.0f)
        return screenRect_.Contains(screen);
    Vector2 local;
    return ScreenToLocalPoint(screen, local) && LocalRect().Contains(local);
}

Canvas* RectTransform::GetCanvas() const {
    return canvas_.Get();
}

void RectTransform::RefreshLinks() const {
    const auto& components = GetGameObject().Components();
    // The component count is the signal for a rescan, which spares the casts on each getter call.
    if (components.size() == linkedComponentCount_) return;
    linkedComponentCount_ = components.size();
    graphic_.Reset();
    group_.Reset();
    layoutGroup_.Reset();
    layoutElement_.Reset();
    selectable_.Reset();
    for (const auto& c : components) {
        Component* p = c.get();
        // The first match in component order wins, and the cast accepts derived classes, such as
        // an Image as the Graphic.
        if (!graphic_) graphic_ = dynamic_cast<Graphic*>(p);
        if (!group_) group_ = dynamic_cast<CanvasGroup*>(p);
        if (!layoutGroup_) layoutGroup_ = dynamic_cast<LayoutGroup*>(p);
        if (!layoutElement_) layoutElement_ = dynamic_cast<LayoutElement*>(p);
        if (!selectable_) selectable_ = dynamic_cast<Selectable*>(p);
    }
}

Graphic* RectTransform::GetGraphic() const {
    RefreshLinks();
    return graphic_.Get();
}
CanvasGroup* RectTransform::GetCanvasGroup() const {
    RefreshLinks();
    return group_.Get();
}
LayoutGroup* RectTransform::GetLayoutGroup() const {
    RefreshLinks();
    return layoutGroup_.Get();
}
LayoutElement* RectTransform::GetLayoutElement() const {
    RefreshLinks();
    return layoutElement_.Get();
}
Selectable* RectTransform::GetSelectable() const {
    RefreshLinks();
    return selectable_.Get();
}

// The anchors play no part for the root. With a size of 800 by 600, pivot 0.5 and scale 2, the
// pivot lands at (800, 600) on the screen.
void RectTransform::ComputeAsRoot(const Vector2& canvasSize, float scaleFactor) {
    size_ = canvasSize;
    // The canvas's bottom-left corner sits at the screen's.
    toScreen_ = {scaleFactor,
                 0.0f,
                 0.0f,
                 scaleFactor,
                 pivot_.x * size_.x * scaleFactor,
                 pivot_.y * size_.y * scaleFactor};
    FinishGeometry();
}

void RectTransform::ComputeFrom(const RectTransform& parent) {
    const Vector2& p = parent.size_;
    const Vector2 span = Vector2::Scale(anchorMax_ - anchorMin_, p);
    size_ = span + sizeDelta_;
    // Measured from the parent's corner, then shifted to its pivot. Under a parent 200 wide,
    // anchors 0 and 1 with a delta of -20 give a span of 200 and a width of 180; with both pivots
    // at 0.5, local x is 0 + 100 - 100 = 0.
    Vector2 local = Vector2::Scale(anchorMin_, p) + Vector2::Scale(span, pivot_) + anchoredPosition_ -
                    Vector2::Scale(parent.pivot_, p);

    Transform& t = GetTransform();
    const Vector3& tl = t.LocalPosition();
    // Exact comparison works here because the values written last time were stored unchanged.
    if (tl.x != writtenLocal_.x || tl.y != writtenLocal_.y) {
        // Someone moved the Transform since the last layout: the anchored position follows.
        const Vector2 moved{tl.x - writtenLocal_.x, tl.y - writtenLocal_.y};
        anchoredPosition_ += moved;
        // Both must move: the anchored position for later layouts, and local so that this one does
        // not pull the object back.
        local += moved;
    }
    if (tl.x != local.x || tl.y != local.y) t.SetLocalPosition({local.x, local.y, tl.z});
    // Stored even when nothing was written, as the baseline for spotting the next outside move.
    writtenLocal_ = local;

    Affine2D m = Affine2D::Translation(local);
    const Quaternion& q = t.LocalRotation();
    const Vector3& s = t.LocalScale();
    if (q != Quaternion::identity || s.x != 1.0f || s.y != 1.0f) {
        // The turned and scaled axes, seen flat on the screen.
        const Vector3 xAxis = q * Vector3(s.x, 0.0f, 0.0f);
        const Vector3 yAxis = q * Vector3(0.0f, s.y, 0.0f);
        m.a = xAxis.x;
        m.b = xAxis.y;
        m.c = yAxis.x;
        m.d = yAxis.y;
    }
    // The child's own matrix applies first, then the parent's, so the order of the factors
    // matters.
    toScreen_ = parent.toScreen_ * m;
    FinishGeometry();
}

void RectTransform::FinishGeometry() {
    const Rect r = LocalRect();
    // Two opposite corners are enough without rotation. The minimum and maximum are still needed,
    // because a negative scale swaps them.
    if (toScreen_.IsAxisAligned()) {
        const Vector2 lo = toScreen_.Apply({r.XMin(), r.YMin()});
        const Vector2 hi = toScreen_.Apply({r.XMax(), r.YMax()});
        screenRect_ = Rect::MinMaxRect(Mathf::Min(lo.x, hi.x), Mathf::Min(lo.y, hi.y), Mathf::Max(lo.x, hi.x),
                                       Mathf::Max(lo.y, hi.y));
        return;
    }
    Vector2 c[4];
    GetScreenCorners(c);
    // For a turned rectangle any corner can be the outermost, so all four are compared.
    Vector2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = Vector2::Min(lo, c[i]);
        hi = Vector2::Max(hi, c[i]);
    }
    screenRect_ = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace engine
