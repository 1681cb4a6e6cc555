/*
 * Supplies what the concrete layout groups share: choosing the children, reading their sizes and
 * writing their positions. A size comes first from an enabled LayoutElement, then from the child's
 * own content. Asking a nested group for its size makes it measure its own children in turn, so
 * one query can descend through several levels. Positions count from the left or top edge, and
 * SetChildAlongAxis converts them to anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// A disabled element counts as absent, so its ignoreLayout has no effect either.
const LayoutElement* ActiveElement(const RectTransform& child) {
    const LayoutElement* e = child.GetLayoutElement();
    return e && e->IsActiveAndEnabled() ? e : nullptr;
}
}  // namespace

void LayoutGroup::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

float LayoutGroup::ChildMinSize(const RectTransform& child, int axis) {
    if (const LayoutElement* e = ActiveElement(child)) {
        const float v = axis == 0 ? e->minWidth : e->minHeight;
        if (v >= 0.0f) return v;
    }
    if (const LayoutGroup* g = child.GetLayoutGroup(); g && g->IsActiveAndEnabled())
        return g->MinSize(child)[axis];
    return 0.0f;
}

// The result is never below the minimum: a minimum of 80 with a preferred size of 50 gives 80.
float LayoutGroup::ChildPreferredSize(const RectTransform& child, int axis) {
    const float min = ChildMinSize(child, axis);
    if (const LayoutElement* e = ActiveElement(child)) {
        const float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0.0f) return Mathf::Max(min, v);
    }
    float own = 0.0f;
    if (const Graphic* g = child.GetGraphic(); g && g->IsActiveAndEnabled()) own = g->PreferredSize()[axis];
    // A child may have both a graphic and a group; the larger of the two sizes counts.
    if (const LayoutGroup* g = child.GetLayoutGroup(); g && g->IsActiveAndEnabled())
        own = Mathf::Max(own, g->PreferredSize(child)[axis]);
    return Mathf::Max(min, own);
}

float LayoutGroup::ChildFlexibleSize(const RectTransform& child, int axis) {
    if (const LayoutElement* e = ActiveElement(child)) {
        const float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0.0f) return v;
    }
    return 0.0f;
}

// The returned list is a member that the next call on this group clears and refills, so finish
// with it before collecting again. Nested groups use their own lists.
const std::vector<RectTransform*>& LayoutGroup::CollectChildren(const RectTransform& self) const {
    children_.clear();
    for (Transform* t : self.GetTransform().Children()) {
        const GameObject& go = t->GetGameObject();
        if (!go.ActiveInHierarchy()) continue;
        RectTransform* rt = RectTransform::Of(go);
        if (!rt) continue;
        if (const LayoutElement* e = ActiveElement(*rt); e && e->ignoreLayout) continue;
        children_.push_back(rt);
    }
    return children_;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vector2 amin = child.AnchorMin(), amax = child.AnchorMax();
    // Both anchors go to one edge on this axis, so the size delta equals the size there. The other
    // axis keeps its anchors.
    amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.SetAnchors(amin, amax);
    Vector2 sd = child.SizeDelta();
    if (size >= 0.0f) sd[axis] = size;
    child.SetSizeDelta(sd);
    Vector2 ap = child.AnchoredPosition();
    const float s = sd[axis], pivot = child.Pivot()[axis];
    // The anchored position refers to the pivot. With pos 10, size 100 and pivot 0.5 it is 60
    // horizontally and -60 vertically, because y grows upwards while pos counts down from the top.
    ap[axis] = axis == 0 ? pos + s * pivot : -pos - s * (1.0f - pivot);
    child.SetAnchoredPosition(ap);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
}

float LayoutGroup::StartOffset(const RectTransform& self, int axis, float requiredWithoutPadding) const {
    const float required = requiredWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    // With a size of 200, padding of 10 on each side and content of 100, the surplus is 80; a
    // fraction of 0.5 starts the content at 50. Content that is too large makes the surplus
    // negative.
    const float surplus = self.Size()[axis] - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

}  // namespace engine
