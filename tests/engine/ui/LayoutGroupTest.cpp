/*
 * Checks where layout groups put their children, by comparing screen rectangles after a forced
 * canvas update. The fixture places a 400 x 200 group at the screen's bottom-left corner and fills
 * it with plain children, so expected values can be worked out directly in group space, with y
 * growing upwards. Tables of cases cover rows, columns and grids. Single tests deal with padding,
 * skipped children, preferred sizes and empty cells. Settings and children must be in place before
 * the update, since that is when positions are assigned.
 */
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::testing {
namespace {

class LayoutGroupTest : public UiTest {
protected:
    // A 400x200 group at the bottom-left corner of the screen, so rectangles read in group space.
    GameObject* Group() {
        GameObject* go = UiFactory::CreateObject("Group", Root(), {400, 200});
        RectTransform* rt = RT(go);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        return go;
    }
    // Returns the children in sibling order, which is also the order of the expected values in the
    // tables. The size matters only where a group does not control it.
    std::vector<RectTransform*> Children(GameObject* group, int count, Vector2 size = {50, 20}) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < count; ++i)
            out.push_back(
                RT(UiFactory::CreateObject("Child" + std::to_string(i), &group->GetTransform(), size)));
        return out;
    }
};

// One arrangement of three 50 x 20 children and the rectangles it should give. The flags
// controlSize and forceExpand apply to width and height alike.
struct RowCase {
    const char* name;
    bool vertical;
    bool controlSize;
    bool forceExpand;
    TextAnchor alignment;
    float spacing;
    std::vector<Rect> expected;
};

// With upper alignment the first child touches the top edge, so its y is 200 - 20 = 180. Centred
// with spacing 10, the row is 3 * 50 + 2 * 10 = 170 wide and starts at (400 - 170) / 2 = 115.
// Expanding without control gives cells of 400 / 3 in which children keep their 50. With control
// too, each child is (400 - 20) / 3, about 126.67 wide. The lower right column is 70 high, so its
// first child sits at y 50.
TEST_F(LayoutGroupTest, RowsAndColumnsPlaceChildrenInSiblingOrder) {
    const RowCase cases[] = {
        {"row, sizes kept, upper left",
         false,
         false,
         false,
         TextAnchor::UpperLeft,
         10,
         {{0, 180, 50, 20}, {60, 180, 50, 20}, {120, 180, 50, 20}}},
        {"row, sizes kept, middle centre",
         false,
         false,
         false,
         TextAnchor::MiddleCenter,
         10,
         {{115, 90, 50, 20}, {175, 90, 50, 20}, {235, 90, 50, 20}}},
        {"row, expanded cells keep sizes",
         false,
         false,
         true,
         TextAnchor::UpperLeft,
         0,
         {{0, 180, 50, 20}, {133.33333f, 180, 50, 20}, {266.66666f, 180, 50, 20}}},
        {"row, sizes controlled and expanded",
         false,
         true,
         true,
         TextAnchor::UpperLeft,
         10,
         {{0, 0, 126.66667f, 200}, {136.66667f, 0, 126.66667f, 200}, {273.33334f, 0, 126.66666f, 200}}},
        {"column, sizes kept, upper left",
         true,
         false,
         false,
         TextAnchor::UpperLeft,
         5,
         {{0, 180, 50, 20}, {0, 155, 50, 20}, {0, 130, 50, 20}}},
        {"column, sizes kept, lower right",
         true,
         false,
         false,
         TextAnchor::LowerRight,
         5,
         {{350, 50, 50, 20}, {350, 25, 50, 20}, {350, 0, 50, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* group = Group();
        HorizontalOrVerticalLayoutGroup* g = nullptr;
        // Both components share the base type, so the settings below are written once for either
        // direction.
        if (c.vertical)
            g = group->AddComponent<VerticalLayoutGroup>();
        else
            g = group->AddComponent<HorizontalLayoutGroup>();
        g->childControlWidth = g->childControlHeight = c.controlSize;
        g->childForceExpandWidth = g->childForceExpandHeight = c.forceExpand;
        g->childAlignment = c.alignment;
        g->spacing = c.spacing;
        auto kids = Children(group, 3);
        Canvas::ForceUpdateCanvases();
        for (size_t i = 0; i < kids.size(); ++i) {
            const Rect r = kids[i]->ScreenRect();
            // Compared with a tolerance because thirds of the width have no exact float value.
            EXPECT_NEAR(r.x, c.expected[i].x, 1e-3) << "child " << i;
            EXPECT_NEAR(r.y, c.expected[i].y, 1e-3) << "child " << i;
            EXPECT_NEAR(r.width, c.expected[i].width, 1e-3) << "child " << i;
            EXPECT_NEAR(r.height, c.expected[i].height, 1e-3) << "child " << i;
        }
        // Removes the group with its children at once, so that the next case starts from an empty
        // root.
        DestroyImmediate(group);
    }
}

TEST_F(LayoutGroupTest, PaddingAndLayoutElementsShapeAColumnOfLines) {
    // Message lines: a column where each line's text asks for its own height.
    GameObject* group = Group();
    auto* column = group->AddComponent<VerticalLayoutGroup>();
    // The values are left, right, top and bottom: the lines start at x 10, are 400 - 20 = 380
    // wide, and stay 20 below the top edge.
    column->padding = {10, 10, 20, 0};
    column->spacing = 2;
    column->childControlWidth = column->childControlHeight = true;
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = false;
    auto kids = Children(group, 2);
    // The children hold nothing that could suggest a height, so the element states one. As heights
    // are not expanded, the lines keep 24 and do not share out the remaining space.
    for (RectTransform* k : kids) k->GetGameObject().AddComponent<LayoutElement>()->preferredHeight = 24;
    Canvas::ForceUpdateCanvases();
    // 200 - 20 - 24 = 156 for the first line; the second is lower by its height and the spacing,
    // 156 - 2 - 24 = 130.
    EXPECT_EQ(kids[0]->ScreenRect(), Rect(10, 156, 380, 24));
    EXPECT_EQ(kids[1]->ScreenRect(), Rect(10, 130, 380, 24));
}

TEST_F(LayoutGroupTest, InactiveAndIgnoredChildrenTakeNoPlace) {
    GameObject* group = Group();
    auto* row = group->AddComponent<HorizontalLayoutGroup>();
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    auto kids = Children(group, 4);
    kids[1]->GetGameObject().SetActive(false);
    kids[2]->GetGameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    kids[2]->SetAnchoredPosition({0, 0});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(kids[0]->ScreenRect(), Rect(0, 180, 50, 20));
    // The fourth child follows the first directly, at 0 + 50, because neither of the two between
    // them uses up any width.
    EXPECT_EQ(kids[3]->ScreenRect(), Rect(50, 180, 50, 20));
    EXPECT_EQ(kids[2]->ScreenRect(), Rect(175, 90, 50, 20));  // left where it was: the group's centre
}

struct GridCase {
    const char* name;
    GridConstraint constraint;
    int count;
    GridCorner corner;
    GridAxis axis;
    TextAnchor alignment;
    std::vector<Vector2> expectedCorners;  // bottom-left corner of each child
};

// The first cell's y is 200 - 30 = 170, and one row further down is 30 + 10 lower, at 130. Five
// columns need 5 * 60 + 4 * 10 = 340 of the 390 left beside the padding, and a sixth would need
// 410. Starting at the upper right with a vertical axis fills the right column downwards first,
// but the block as a whole still sits at the left. The centred block is 130 wide and starts at 10
// + (390 - 130) / 2 = 140.
TEST_F(LayoutGroupTest, GridPlacesCellsRowByRow) {
    const GridCase cases[] = {
        // 400 wide, left padding 10, cells 60 + spacing 10: five columns fit.
        {"flexible, fills rows",
         GridConstraint::Flexible,
         7,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         {{10, 170}, {80, 170}, {150, 170}, {220, 170}, {290, 170}, {10, 130}, {80, 130}}},
        {"two fixed columns",
         GridConstraint::FixedColumnCount,
         3,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         {{10, 170}, {80, 170}, {10, 130}}},
        {"columns first from the upper right",
         GridConstraint::FixedRowCount,
         3,
         GridCorner::UpperRight,
         GridAxis::Vertical,
         TextAnchor::UpperLeft,
         {{80, 170}, {80, 130}, {10, 170}}},
        {"block centred",
         GridConstraint::FixedColumnCount,
         2,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::MiddleCenter,
         {{140, 85}, {210, 85}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* group = Group();
        auto* grid = group->AddComponent<GridLayoutGroup>();
        grid->padding.left = 10;
        grid->cellSize = {60, 30};
        grid->spacing = {10, 10};
        grid->constraint = c.constraint;
        // Means columns or rows depending on the constraint; the flexible case ignores it and
        // still gets five columns.
        grid->constraintCount = 2;
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->childAlignment = c.alignment;
        // Made far smaller than a cell, so the size check below shows that the grid sets the
        // children's size itself.
        auto kids = Children(group, c.count, {5, 5});
        Canvas::ForceUpdateCanvases();
        for (size_t i = 0; i < kids.size(); ++i) {
            const Rect r = kids[i]->ScreenRect();
            EXPECT_NEAR(r.x, c.expectedCorners[i].x, 1e-3) << "cell " << i;
            EXPECT_NEAR(r.y, c.expectedCorners[i].y, 1e-3) << "cell " << i;
            EXPECT_EQ(r.Size(), Vector2(60, 30)) << "cell " << i;
        }
        DestroyImmediate(group);
    }
}

TEST_F(LayoutGroupTest, GridPreferredSizeCoversItsRows) {
    GameObject* group = Group();
    auto* grid = group->AddComponent<GridLayoutGroup>();
    grid->padding.left = 10;
    grid->cellSize = {60, 30};
    grid->spacing = {10, 10};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    Children(group, 3);
    // Three children in two columns need two rows: 10 + 60 + 10 + 60 = 140 wide and 30 + 10 + 30 =
    // 70 high. No canvas update comes first, so the size has to be found from the children on
    // request.
    EXPECT_EQ(grid->PreferredSize(*RT(group)), Vector2(140, 70));
}

// With cells of no width there is no meaningful number that fits into a row, so the column count
// must not come from a plain division. The children end up as empty rectangles at the group's
// top-left corner.
TEST_F(LayoutGroupTest, GridWithZeroSizedCellsDoesNotOverflow) {
    GameObject* group = Group();
    auto* grid = group->AddComponent<GridLayoutGroup>();
    grid->cellSize = {0, 0};
    auto kids = Children(group, 3);
    Canvas::ForceUpdateCanvases();
    for (RectTransform* k : kids) EXPECT_EQ(k->ScreenRect(), Rect(0, 200, 0, 0));
}

// Without expansion, children get just the size their text asks for. At size 10 a line is 12 high,
// so both sit at 200 - 12 = 188, and the second starts where the first ends, at x 24.
TEST_F(LayoutGroupTest, ControlledRowUsesTextPreferredWidths) {
    GameObject* group = Group();
    auto* row = group->AddComponent<HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    Text* a = UiFactory::CreateText("A", &group->GetTransform(), "abcd", 10);  // 4 x 6 = 24 wide
    Text* b = UiFactory::CreateText("B", &group->GetTransform(), "ab", 10);    // 12 wide
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(RT(a)->ScreenRect(), Rect(0, 188, 24, 12));
    EXPECT_EQ(RT(b)->ScreenRect(), Rect(24, 188, 12, 12));
}

}  // namespace
}  // namespace engine::testing
