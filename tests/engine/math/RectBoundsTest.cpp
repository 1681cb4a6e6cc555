/*
 * Tests the 2D rectangle, which stores a corner and a size, and the 3D box, which stores a center
 * and half sizes. They treat borders differently: Rect leaves out its maximum edges and needs
 * shared area to overlap, while Bounds counts its faces as inside and touching boxes as
 * intersecting. Most values are small whole numbers, so results are compared exactly.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

TEST(Rect, EdgesAndContainment) {
    // Position first, then size: the right edge is 10 + 30 = 40 and the top of the y range 20 + 40
    // = 60.
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.XMin(), 10.0f);
    EXPECT_EQ(r.XMax(), 40.0f);
    EXPECT_EQ(r.YMin(), 20.0f);
    EXPECT_EQ(r.YMax(), 60.0f);
    EXPECT_EQ(r.Center(), Vector2(25, 40));
    EXPECT_EQ(r.Size(), Vector2(30, 40));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{25, 40}, true},     {{10, 20}, true},   // minimum edges belong to the rect
        {{40, 40}, false},    {{25, 60}, false},  // maximum edges do not
        {{9.99f, 40}, false}, {{39.99f, 59.99f}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
    // A negative size spans the same area from the other corner.
    EXPECT_TRUE(Rect(40, 60, -30, -40).Contains({25, 40}));
    // XMin sorts the two edges, 40 and 40 - 30, so it gives 10 although the stored x is 40.
    EXPECT_EQ(Rect(40, 60, -30, -40).XMin(), 10.0f);
}

TEST(Rect, OverlapsNeedsSharedArea) {
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.Overlaps({5, 5, 10, 10}));
    EXPECT_TRUE(r.Overlaps({2, 2, 1, 1}));    // inside
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // touching edges only
    EXPECT_FALSE(r.Overlaps({20, 20, 5, 5}));
    // The negative size makes this span 5 to 15 on both axes.
    EXPECT_TRUE(r.Overlaps({15, 15, -10, -10}));
}

TEST(Bounds, CenterExtentsAndGrowth) {
    Bounds b{{1, 2, 3}, {2, 4, 6}};  // center and full size
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.Size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(2, 4, 6));
    // Only the side that falls short moves: x reaches down to -2, while y and z already cover the
    // point.
    b.Encapsulate(Vector3{-2, 1, 1});
    EXPECT_EQ(b.Min(), Vector3(-2, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(2, 4, 6));
    // This box spans 9 to 11 on each axis, so the maximum becomes 11.
    b.Encapsulate(Bounds{{10, 10, 10}, {2, 2, 2}});
    EXPECT_EQ(b.Max(), Vector3(11, 11, 11));
    b.SetMinMax({0, 0, 0}, {4, 4, 4});
    EXPECT_EQ(b.center, Vector3(2, 2, 2));
    // The amount is added to the full size, 4 + 2 = 6, so each face moves out by 1.
    b.Expand(2);
    EXPECT_EQ(b.Size(), Vector3(6, 6, 6));
    b.Expand({0, 2, 0});
    EXPECT_EQ(b.Size(), Vector3(6, 8, 6));
    b.SetSize({1, 1, 1});
    EXPECT_EQ(b.extents, Vector3(0.5f, 0.5f, 0.5f));
}

TEST(Bounds, QueriesIncludeTheFaces) {
    const Bounds b{{0, 0, 0}, {2, 2, 2}};
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_TRUE(b.Contains({0, 0, 0}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds{{2, 0, 0}, {2, 2, 2}}));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds{{2.1f, 0, 0}, {2, 2, 2}}));
    EXPECT_EQ(b.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(b.ClosestPoint({5, -5, 0.5f}), Vector3(1, -1, 0.5f));
    // The nearest point of the box is (1, 1, 0), which leaves 3 and 4 along the axes: 9 + 16 = 25.
    EXPECT_EQ(b.SqrDistance({4, 5, 0}), 25.0f);
    EXPECT_EQ(b.SqrDistance({0.2f, 0, 0}), 0.0f);
}

}  // namespace
}  // namespace engine
