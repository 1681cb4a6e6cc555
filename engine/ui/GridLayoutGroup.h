#pragma once
// Children in a grid of equal cells (`cellSize`, `spacing` between them), in sibling order, filling rows
// first (startAxis Horizontal) or columns first, from the chosen start corner. The number of columns (or
// rows) is fixed by the constraint or, when Flexible, is as many as fit in the rectangle less the padding
// (at least one). The block of used cells is placed by the child alignment. Each child is sized to the cell.

#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis : uint8_t { Horizontal, Vertical };
enum class GridConstraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Arrange(RectTransform& self) override;
    Vector2 MinSize(const RectTransform& self) const override;
    Vector2 PreferredSize(const RectTransform& self) const override;

private:
    int ConstraintCount() const { return constraintCount < 1 ? 1 : constraintCount; }
    int FittingCells(float available, int axis) const;
    Vector2 SizeFor(const RectTransform& self, bool preferred) const;
};

}  // namespace engine
