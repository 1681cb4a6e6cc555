#pragma once
// Children in a row (HorizontalLayoutGroup) or a column (VerticalLayoutGroup), `spacing` apart, first child
// at the left or the top. Along the row, each child gets its preferred size, shrunk towards its minimum when
// room is short and grown by its share of flexible size when there is room to spare; with no flexible
// child, the whole row is placed by the child alignment. Across the row, a child fills the inner height
// (width) when flexible, otherwise takes its preferred size, and is aligned by the child alignment.
// childControlWidth/Height decide whether the group sets the children's sizes or only places them;
// childForceExpandWidth/Height give every child a flexible size of at least 1.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

    void Arrange(RectTransform& self) override;
    Vector2 MinSize(const RectTransform& self) const override;
    Vector2 PreferredSize(const RectTransform& self) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Totals {
        float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
    };
    void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                    float& flexible) const;
    Totals Calc(const std::vector<RectTransform*>& children, int axis) const;
    void ArrangeAxis(RectTransform& self, const std::vector<RectTransform*>& children, int axis);
    bool vertical_;
};

}  // namespace engine
