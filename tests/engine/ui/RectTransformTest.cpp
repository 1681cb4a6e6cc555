/*
 * Checks where interface rectangles land on the screen and which scale factor a canvas picks. The
 * layout tests create objects under the canvas root, set anchors, pivot, offsets or the transform
 * itself, run Canvas::ForceUpdateCanvases and then read the result back in pixels measured from
 * the bottom-left corner. Expected numbers are worked out by hand from the fixture's 800x600
 * screen, except where a test sets another size. The scale factor table calls the computation
 * directly with its own sizes and needs no layout pass.
 */
#include <cmath>

#include "UiTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace engine::testing {
namespace {

class RectTransformTest : public UiTest {};

// The size is the parent's size times the anchor span, plus sizeDelta; the pivot then lands on the
// anchor point plus anchoredPosition. For "centred", x is 0.5 * 800 + 10 - 0.5 * 100 = 360 and y
// is 300 + 20 - 25 = 295. For "stretched with a margin", the width is 800 * 1 - 20 = 780, so
// sizeDelta acts as a margin there.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // screen pixels
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangleOnTheScreen) {
    const PlacementCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {360, 295, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50}, {5, 5, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {690, 540, 100, 50}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 780, 580}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {0, 560, 800, 40}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {400, 250, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = RT(UiFactory::CreateObject(c.name, Root()));
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        Canvas::ForceUpdateCanvases();
        EXPECT_EQ(rt->ScreenRect(), c.expected);
        EXPECT_EQ(rt->Size(), c.expected.Size());
    }
}

TEST_F(RectTransformTest, ChildrenAreLaidOutInsideTheirParent) {
    RectTransform* parent = RT(UiFactory::CreateObject("Panel", Root(), {200, 100}));
    RectTransform* child = RT(UiFactory::CreateObject("Corner", &parent->GetTransform(), {10, 10}));
    // Anchors and pivot all at the corner put the child's bottom-left on the parent's, so both
    // rectangles start at (300, 250).
    child->SetAnchors({0, 0}, {0, 0});
    child->SetPivot({0, 0});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(parent->ScreenRect(), Rect(300, 250, 200, 100));
    EXPECT_EQ(child->ScreenRect(), Rect(300, 250, 10, 10));

    // The parent grows: the stretched child follows.
    child->Stretch();
    parent->SetSizeDelta({300, 120});
    Canvas::ForceUpdateCanvases();
    // The child equals the whole parent, so Stretch has also dropped its earlier 10x10 size. The
    // parent grows about its centre: x is 400 - 150 = 250 and y is 300 - 60 = 240.
    EXPECT_EQ(child->ScreenRect(), Rect(250, 240, 300, 120));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* rt = RT(UiFactory::CreateObject("Moved", Root(), {100, 100}));
    rt->SetAnchoredPosition({10, 0});
    Canvas::ForceUpdateCanvases();
    // The two positions have the same numbers here because the anchors sit at the centre of the
    // root, which is also where local positions are measured from.
    EXPECT_EQ(rt->GetTransform().LocalPosition(), Vector3(10, 0, 0));

    // A script (or a tween) moves the transform: the rectangle goes with it.
    rt->GetTransform().SetLocalPosition({30, 40, 0});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(30, 40));
    EXPECT_EQ(rt->ScreenRect(), Rect(380, 290, 100, 100));
}

TEST_F(RectTransformTest, RotationAndScaleTurnTheRectangleAboutItsPivot) {
    RectTransform* rt = RT(UiFactory::CreateObject("Needle", Root(), {100, 20}));
    rt->GetTransform().SetLocalEulerAngles({0, 0, 90});
    Canvas::ForceUpdateCanvases();
    // A 100x20 bar turned a quarter is 20 wide and 100 tall around the screen centre.
    const Rect r = rt->ScreenRect();
    // Compared with a tolerance because the rotation brings in rounding errors.
    EXPECT_NEAR(r.x, 390, 1e-3);
    EXPECT_NEAR(r.y, 250, 1e-3);
    EXPECT_NEAR(r.width, 20, 1e-3);
    EXPECT_NEAR(r.height, 100, 1e-3);
    // The two points tell the turned bar from the unturned one, which would cover x 350..450 and y
    // 290..310: the first is inside only after the turn, the second only before it.
    EXPECT_TRUE(rt->ContainsScreenPoint({400, 340}));
    EXPECT_FALSE(rt->ContainsScreenPoint({440, 300}));

    rt->GetTransform().SetLocalEulerAngles({0, 0, 0});
    rt->GetTransform().SetLocalScale({2, 0.5f, 1});
    Canvas::ForceUpdateCanvases();
    // Scaling works about the central pivot: 100 * 2 = 200 wide starts at 400 - 100 = 300, and 20
    // * 0.5 = 10 high starts at 300 - 5 = 295.
    EXPECT_EQ(rt->ScreenRect(), Rect(300, 295, 200, 10));
}

TEST_F(RectTransformTest, ScaleZeroFlattensWithoutHits) {
    RectTransform* rt = RT(UiFactory::CreateObject("Flat", Root(), {100, 100}));
    rt->GetTransform().SetLocalScale({0, 0, 1});
    Canvas::ForceUpdateCanvases();
    Vector2 local;
    // A zero scale has no inverse, so the conversion must report failure. The point tested is the
    // pivot itself, the one place the collapsed rectangle still occupies.
    EXPECT_FALSE(rt->ScreenToLocalPoint({400, 300}, local));
    EXPECT_FALSE(rt->ContainsScreenPoint({400, 300}));
}

struct ScaleCase {
    const char* name;
    CanvasScaleMode mode;
    ScreenMatchMode match;
    float matchWeight;
    int width, height;
    float expected;
};

// Against the 800x600 reference, 1600x900 gives ratios of 2 for width and 1.5 for height. Expand
// takes the smaller, Shrink the larger, and the match weight blends from width at 0 to height at
// 1, with sqrt(2 * 1.5) = sqrt(3) halfway. A 0x0 screen gives 1 instead of a factor of zero.
TEST_F(RectTransformTest, CanvasScaleFactorFollowsItsMode) {
    const ScaleCase cases[] = {
        {"constant", CanvasScaleMode::ConstantPixelSize, ScreenMatchMode::Expand, 0, 1600, 900, 1.0f},
        {"expand fits the reference", CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 1600,
         900, 1.5f},
        {"shrink fills the screen", CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, 1600,
         900, 2.0f},
        {"match width", CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 1600,
         900, 2.0f},
        {"match height", CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, 1600,
         900, 1.5f},
        {"halfway is the geometric mean", CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1600, 900, std::sqrt(3.0f)},
        {"minimised window", CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 0, 0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one canvas, so each sets all four inputs and inherits nothing from the
        // case before.
        canvas->scaleMode = c.mode;
        canvas->referenceResolution = {800, 600};
        canvas->screenMatchMode = c.match;
        canvas->matchWidthOrHeight = c.matchWeight;
        EXPECT_NEAR(canvas->ComputeScaleFactor(static_cast<float>(c.width), static_cast<float>(c.height)),
                    c.expected, 1e-5);
    }
}

TEST_F(RectTransformTest, ScaledCanvasMapsReferenceUnitsToPixels) {
    Screen::SetSize(1600, 1200);
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {800, 600};
    RectTransform* rt = RT(UiFactory::CreateObject("Box", Root(), {100, 50}));
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({10, 10});
    Canvas::ForceUpdateCanvases();
    // Both ratios are 2, so the result does not depend on the match mode. The root keeps its
    // 800x600 reference size, while the box at (10, 10) sized 100x50 doubles into pixels.
    EXPECT_EQ(canvas->AppliedScaleFactor(), 2.0f);
    EXPECT_EQ(RT(canvas)->Size(), Vector2(800, 600));
    EXPECT_EQ(rt->ScreenRect(), Rect(20, 20, 200, 100));
}

TEST_F(RectTransformTest, InterfaceObjectsAreOnTheUILayer) {
    // The literal 5 pins the layer number itself; the image is compared with the constant.
    EXPECT_EQ(canvas->GetGameObject().Layer(), 5);
    EXPECT_EQ(UiFactory::CreateImage("Image", Root())->GetGameObject().Layer(), Canvas::kUILayer);
}

TEST_F(RectTransformTest, GraphicAddedWithoutRectangleGetsOne) {
    GameObject* go = GameObject::Create("Bare", Root());
    go->AddComponent<Image>();
    ASSERT_NE(RectTransform::Of(*go), nullptr);
    // The count also rules out a second rectangle being added.
    EXPECT_EQ(go->GetComponents<RectTransform>().size(), 1u);
}

}  // namespace
}  // namespace engine::testing
