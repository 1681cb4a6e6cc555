#pragma once
// The base of the layout groups: a component that places (and possibly sizes) the active children of its
// object, in sibling order, inside its rectangle less the padding, each time the interface is laid out.
// Children are placed by setting their anchors to the parent's top-left corner and their anchored position
// (and size delta when the group controls their size), so a group overrides what those children say.
// Inactive children and children whose LayoutElement ignores layout are left alone.
//
// The sizes of a child along an axis: its minimum, preferred and flexible size (see LayoutElement); a
// child whose size the group does not control counts with its size delta as both minimum and preferred.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectOffset.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Behaviour {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other)
        : Behaviour(other), padding(other.padding), childAlignment(other.childAlignment) {}

    void Awake() override;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children inside `self`, whose own rectangle has just been laid out.
    virtual void Arrange(RectTransform& self) = 0;
    // The room the children need (with padding) along each axis: minimum and preferred.
    virtual Vector2 MinSize(const RectTransform& self) const = 0;
    virtual Vector2 PreferredSize(const RectTransform& self) const = 0;

    // A child's sizes along an axis (0 horizontal, 1 vertical) as layout groups read them.
    static float ChildMinSize(const RectTransform& child, int axis);
    static float ChildPreferredSize(const RectTransform& child, int axis);
    static float ChildFlexibleSize(const RectTransform& child, int axis);

protected:
    // The children this group places, in sibling order (kept in a reused list).
    const std::vector<RectTransform*>& CollectChildren(const RectTransform& self) const;
    // Puts a child at `pos` from the group's left (axis 0) or top (axis 1) edge, sized `size` if size >= 0.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1.0f);
    // Where content of that size (without padding) starts, from the left or top edge, per the alignment.
    float StartOffset(const RectTransform& self, int axis, float requiredWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;

private:
    mutable std::vector<RectTransform*> children_;
};

}  // namespace engine
