#include "engine/ui/GridLayoutGroup.h"

#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
int CeilDiv(int a, int b) {
    return b > 0 ? static_cast<int>((static_cast<long long>(a) + b - 1) / b) : a;
}
}  // namespace

int GridLayoutGroup::FittingCells(float available, int axis) const {
    const float step = cellSize[axis] + spacing[axis];
    if (step <= 0.0f) return INT_MAX;
    const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    const float n = std::floor((available - pad + spacing[axis] + 0.001f) / step);
    if (!(n >= 1.0f)) return 1;
    return n >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

Vector2 GridLayoutGroup::SizeFor(const RectTransform& self, bool preferred) const {
    const int n = static_cast<int>(CollectChildren(self).size());
    int columns = 1, rows = 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            columns = ConstraintCount();
            rows = CeilDiv(n, columns);
            break;
        case GridConstraint::FixedRowCount:
            rows = ConstraintCount();
            columns = CeilDiv(n, rows);
            break;
        case GridConstraint::Flexible:
            columns = preferred ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))) : 1;
            rows = CeilDiv(n, FittingCells(self.Size().x, 0));
            break;
    }
    columns = columns < 1 ? 1 : columns;
    rows = rows < 1 ? 1 : rows;
    return {padding.Horizontal() + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x,
            padding.Vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y};
}

Vector2 GridLayoutGroup::MinSize(const RectTransform& self) const {
    return SizeFor(self, false);
}
Vector2 GridLayoutGroup::PreferredSize(const RectTransform& self) const {
    return SizeFor(self, true);
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    const auto& children = CollectChildren(self);
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int countX = 1, countY = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        countX = ConstraintCount();
        countY = CeilDiv(n, countX);
    } else if (constraint == GridConstraint::FixedRowCount) {
        countY = ConstraintCount();
        countX = CeilDiv(n, countY);
    } else {
        countX = FittingCells(self.Size().x, 0);
        countY = FittingCells(self.Size().y, 1);
    }
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == GridAxis::Horizontal) {
        perMainAxis = countX;
        actualX = Mathf::Clamp(countX, 1, n);
        actualY = Mathf::Clamp(countY, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = countY;
        actualY = Mathf::Clamp(countY, 1, n);
        actualX = Mathf::Clamp(countX, 1, CeilDiv(n, perMainAxis));
    }
    const Vector2 required{
        static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
        static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    const Vector2 start{StartOffset(self, 0, required.x), StartOffset(self, 1, required.y)};
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == GridAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform& c = *children[static_cast<size_t>(i)];
        SetChildAlongAxis(c, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(c, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

}  // namespace engine
