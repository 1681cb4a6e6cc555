/*
 * Lays out a row or a column with one shared routine that takes the axis as a parameter. Arrange
 * collects the children once, then runs ArrangeAxis for the horizontal axis and again for the
 * vertical one. Each run reads the children through ChildSizes and hands positions to
 * SetChildAlongAxis. Calc adds the same sizes up for MinSize and PreferredSize, so what the group
 * reports to its own parent agrees with what ArrangeAxis later shares out.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min,
                                                 float& preferred, float& flexible) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A child that is only placed cannot shrink or grow, so its minimum and preferred sizes are
    // equal.
    if (!control) {
        min = preferred = child.SizeDelta()[axis];
        flexible = 0.0f;
    } else {
        min = ChildMinSize(child, axis);
        preferred = ChildPreferredSize(child, axis);
        flexible = ChildFlexibleSize(child, axis);
    }
    // This also applies to a child that is only placed: its cell grows, and ArrangeAxis aligns the
    // unchanged child inside it.
    if (expand) flexible = Mathf::Max(flexible, 1.0f);
}

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::Calc(
    const std::vector<RectTransform*>& children, int axis) const {
    const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    // True when the axis is not the stacking one: a row on axis 1 or a column on axis 0. Sizes are
    // then the largest child's instead of a sum.
    const bool across = vertical_ != (axis == 1);
    Totals t{pad, pad, 0.0f};
    for (const RectTransform* c : children) {
        float mn, pr, fl;
        ChildSizes(*c, axis, mn, pr, fl);
        if (across) {
            t.min = Mathf::Max(mn + pad, t.min);
            t.preferred = Mathf::Max(pr + pad, t.preferred);
            t.flexible = Mathf::Max(fl, t.flexible);
        } else {
            t.min += mn + spacing;
            t.preferred += pr + spacing;
            t.flexible += fl;
        }
    }
    // The loop adds one gap per child, one too many. Children of 50 and 70 with spacing 10 and
    // padding 20 give 20 + 60 + 80 - 10 = 150. An empty group keeps just its padding.
    if (!across && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = Mathf::Max(t.min, t.preferred);
    return t;
}

Vector2 HorizontalOrVerticalLayoutGroup::MinSize(const RectTransform& self) const {
    const auto& children = CollectChildren(self);
    return {Calc(children, 0).min, Calc(children, 1).min};
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize(const RectTransform& self) const {
    const auto& children = CollectChildren(self);
    return {Calc(children, 0).preferred, Calc(children, 1).preferred};
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
    const auto& children = CollectChildren(self);
    ArrangeAxis(self, children, 0);
    ArrangeAxis(self, children, 1);
}

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(RectTransform& self,
                                                  const std::vector<RectTransform*>& children, int axis) {
    const float size = self.Size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool across = vertical_ != (axis == 1);
    if (across) {
        const float inner = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* c : children) {
            float mn, pr, fl;
            ChildSizes(*c, axis, mn, pr, fl);
            // With an inner size of 80, a minimum of 10 and a preferred size of 50, a child gets
            // 50, or 80 when it is flexible.
            const float required = Mathf::Clamp(inner, mn, fl > 0.0f ? size : pr);
            const float start = StartOffset(self, axis, required);
            if (control) {
                SetChildAlongAxis(*c, axis, start, required);
            } else {
                const float offsetInCell = (required - c->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*c, axis, start + offsetInCell);
            }
        }
        return;
    }
    const Totals totals = Calc(children, axis);
    const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - totals.preferred;
    if (surplus > 0.0f) {
        // StartOffset adds the padding itself, so it is taken off here. With flexible children, a
        // size of 300, a preferred total of 200 and a flexible total of 2 give a multiplier of 50
        // per flexible unit.
        if (totals.flexible == 0.0f)
            pos = StartOffset(self, axis, totals.preferred - pad);
        else
            flexibleMultiplier = surplus / totals.flexible;
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero. A minimum of 100, a preferred total of 200 and a size of
    // 150 give 0.5, so each child lands halfway between its own two sizes.
    if (totals.min != totals.preferred)
        minMaxLerp = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));
    for (RectTransform* c : children) {
        float mn, pr, fl;
        ChildSizes(*c, axis, mn, pr, fl);
        const float childSize = Mathf::Lerp(mn, pr, minMaxLerp) + fl * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*c, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - c->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*c, axis, pos + offsetInCell);
        }
        // Advances by the cell and not by the child's own size, so children that are only placed
        // still keep their shares.
        pos += childSize + spacing;
    }
}

}  // namespace engine
