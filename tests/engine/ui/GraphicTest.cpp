/*
 * Checks what images and texts turn into once the canvases are updated: the draw commands with
 * their bounds, colours and font sizes, and the text layout behind them. The tests build a small
 * tree under Root, change a property and compare the outcome with numbers worked out for an 800 x
 * 600 screen whose centre is (400, 300). The Draw helper runs the update and then rebuilds the
 * draw list, in that order, so that the commands reflect the latest changes.
 */
#include <string>

#include "UiTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {
namespace {

class GraphicTest : public UiTest {
protected:
    // Returns the fixture's own list, which the next call builds anew. References to the list or
    // its commands therefore describe the latest call only, and a command must not be used after
    // drawing again.
    const UiDrawList& Draw() {
        Canvas::ForceUpdateCanvases();
        UiSystem::Get().BuildDrawList(list_);
        return list_;
    }
    UiDrawList list_;
};

// Values outside 0 to 1 are pulled to the nearer end, and NaN becomes 0.
TEST_F(GraphicTest, FillAmountIsClampedAndCutsHorizontalFills) {
    Image* bar = UiFactory::CreateImage("Health", Root(), Color::red, {200, 20});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    const float inputs[] = {-1.0f, 0.25f, 2.0f, std::nanf("")};
    const float clamped[] = {0.0f, 0.25f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        bar->SetFillAmount(inputs[i]);
        EXPECT_EQ(bar->FillAmount(), clamped[i]);
    }
    bar->SetFillAmount(0.25f);
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.Size(), 1u);
    // The 200 x 20 bar is centred at (400, 300) and so starts at x 300; a quarter of it is 50
    // wide. The texture range shrinks by the same share, so the picture is cut and not squeezed.
    EXPECT_EQ(list.Commands()[0].bounds, Rect(300, 290, 50, 20));
    EXPECT_EQ(list.Commands()[0].uv.width, 0.25f);

    bar->fillOrigin = 1;  // from the right
    // Filled from the right, the same 50 pixels end at x 500 and start at 450.
    EXPECT_EQ(Draw().Commands()[0].bounds, Rect(450, 290, 50, 20));
    bar->SetFillAmount(0.0f);
    EXPECT_EQ(Draw().Size(), 0u);
}

TEST_F(GraphicTest, RadialFillIsLeftToTheRenderer) {
    Image* ring = UiFactory::CreateImage("Progress", Root(), Color::white, {100, 100});
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->SetFillAmount(0.4f);
    const UiDrawCommand& c = Draw().Commands()[0];
    // The bounds stay at full size, since a partial circle cannot be expressed by shrinking a
    // rectangle; method and amount travel with the command instead.
    EXPECT_EQ(c.bounds, Rect(350, 250, 100, 100));
    EXPECT_EQ(c.fillMethod, FillMethod::Radial360);
    EXPECT_EQ(c.fillAmount, 0.4f);
}

TEST_F(GraphicTest, NativeSizeAndPreservedAspect) {
    Image* icon = UiFactory::CreateImage("Icon", Root(), Color::white, {10, 10});
    icon->SetNativeSize();  // no sprite: nothing happens
    EXPECT_EQ(RT(icon)->SizeDelta(), Vector2(10, 10));
    icon->sprite = Sprite::Create("gun", nullptr, 256, 128);
    icon->SetNativeSize();
    EXPECT_EQ(RT(icon)->SizeDelta(), Vector2(256, 128));
    EXPECT_EQ(icon->PreferredSize(), Vector2(256, 128));

    RT(icon)->SetSizeDelta({100, 100});
    icon->preserveAspect = true;
    Canvas::ForceUpdateCanvases();
    // A 2:1 sprite in a 100 x 100 rectangle keeps the full width and half the height. The result
    // is relative to the centred pivot, hence the negative corner.
    EXPECT_EQ(icon->PictureRect(), Rect(-50, -25, 100, 50));
}

TEST_F(GraphicTest, GroupAlphaMultipliesDownTheTree) {
    GameObject* panel = UiFactory::CreateObject("Panel", Root(), {400, 400});
    auto* outer = panel->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    GameObject* inner = UiFactory::CreateObject("Inner", &panel->GetTransform(), {200, 200});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    Image* image = UiFactory::CreateImage("Image", &inner->GetTransform(), Color(1, 1, 1, 0.8f));
    Canvas::ForceUpdateCanvases();
    // 0.5 * 0.5 * 0.8 = 0.2: both groups and the image's own alpha multiply.
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.2f);

    innerGroup->ignoreParentGroups = true;
    Canvas::ForceUpdateCanvases();
    // The outer group no longer counts, leaving 0.5 * 0.8.
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.4f);

    outer->SetAlpha(7.0f);
    EXPECT_EQ(outer->Alpha(), 1.0f);
    outer->SetEnabled(false);  // a disabled group does nothing
    innerGroup->ignoreParentGroups = false;
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.4f);

    outer->SetEnabled(true);
    outer->SetAlpha(0.0f);  // invisible: not drawn at all
    EXPECT_EQ(Draw().Size(), 0u);
}

// Top is created and filled before the other two images, yet its sorting order of 5 puts it after
// the fixture's canvas, so creation order does not decide between canvases.
TEST_F(GraphicTest, LaterCanvasesAndLaterSiblingsDrawOnTop) {
    Canvas* top = UiFactory::CreateCanvas("Top", 5);
    UiFactory::CreateImage("OnTop", &top->GetTransform());
    UiFactory::CreateImage("First", Root());
    UiFactory::CreateImage("Second", Root());
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(UiSystem::Get().CanvasAt(0), canvas);
    EXPECT_EQ(UiSystem::Get().CanvasAt(1), top);
}

struct RichCase {
    const char* name;
    const char* source;
    const char* plain;
    // How many runs of equal style the plain text falls into; "Picked up " and "Ammo" make 2.
    int spans;
    bool colored;  // the middle (or only) span has a colour
};

// Tags that are unknown, malformed or unpaired stay in the text as ordinary characters, so a
// player's "5 < 6" is shown as typed.
TEST_F(GraphicTest, RichTextTagsReadInAnyCase) {
    const RichCase cases[] = {
        {"plain", "Reward: 35", "Reward: 35", 1, false},
        {"colour", "Picked up <color=#FFAA00>Ammo</color>", "Picked up Ammo", 2, true},
        {"upper-cased colour", "PICKED UP <COLOR=#FFAA00>AMMO</COLOR>", "PICKED UP AMMO", 2, true},
        {"named colour", "x <Color=Red>hot</color>", "x hot", 2, true},
        {"bold and italic", "a<b>b</b><I>c</I>", "abc", 3, false},
        {"unknown tag stays", "a<blink>b", "a<blink>b", 1, false},
        {"bad colour stays", "<color=#12>x</color>", "<color=#12>x</color>", 1, false},
        {"stray end tag stays", "x</color>", "x</color>", 1, false},
        {"unclosed bracket stays", "5 < 6", "5 < 6", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string plain;
        std::vector<RichTextSpan> spans;
        RichText::Parse(c.source, true, plain, spans);
        EXPECT_EQ(plain, c.plain);
        // Has to stop the test on a mismatch, because the lines after it index into the spans.
        ASSERT_EQ(static_cast<int>(spans.size()), c.spans);
        EXPECT_EQ(spans[spans.size() == 1 ? 0 : 1].hasColor, c.colored);
        // The spans must cover the plain text from its first byte to its end, where end is one
        // past the last byte.
        EXPECT_EQ(spans.front().begin, 0u);
        EXPECT_EQ(spans.back().end, plain.size());
    }
    std::string plain;
    std::vector<RichTextSpan> spans;
    RichText::Parse("<COLOR=#FFAA00>AMMO</COLOR>", true, plain, spans);
    EXPECT_EQ(spans[0].color, Color(1.0f, 170.0f / 255.0f, 0.0f, 1.0f));
    // With rich text off the tags are kept; plain and spans still hold the previous result and
    // must be replaced.
    RichText::Parse("<b>x</b>", false, plain, spans);
    EXPECT_EQ(plain, "<b>x</b>");
}

TEST_F(GraphicTest, LabelsWrapAtSpacesAndKeepLineFeeds) {
    // 0.6 em per character and 0.3 em per space at size 10: "aaaa" is 24 wide, a space 3.
    Text* label = UiFactory::CreateText("Label", Root(), "aaaa bbbb cccc", 10, {60, 100});
    Canvas::ForceUpdateCanvases();
    const TextLayout& L = label->Layout();
    ASSERT_EQ(L.lines.size(), 2u);
    // 24 + 3 + 24 = 51 fits into 60, while another space and word would need 78. The space at the
    // break does not count towards the width.
    EXPECT_FLOAT_EQ(L.lines[0].width, 51.0f);  // "aaaa bbbb"
    EXPECT_FLOAT_EQ(L.lines[1].width, 24.0f);

    label->SetText("Loading\n40%");
    EXPECT_EQ(label->Layout().lines.size(), 2u);
    label->SetText("12 / \xE2\x88\x9E");  // the infinity sign is one character
    EXPECT_EQ(label->Layout().lines.size(), 1u);
    EXPECT_FLOAT_EQ(label->Layout().lines[0].width, 6 * 4 + 3 * 2);
    // 21 characters of 6 make 126, more than two lines' worth, with no space to break at.
    label->SetText("averyveryverylongword");  // longer than a line: broken inside
    EXPECT_GT(label->Layout().lines.size(), 1u);
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(label->Layout().lines.size(), 1u);
    label->SetText("");
    EXPECT_TRUE(label->Layout().lines.empty());
    EXPECT_EQ(Draw().Size(), 0u);
}

// The five units are a, the stray byte, b, and the two bytes of the cut-off sequence, at 6 wide
// each. The literal is written in two pieces because the b would otherwise be read as another hex
// digit of the escape before it.
TEST_F(GraphicTest, DamagedUtf8StillLaysOut) {
    // A stray byte, a cut-off sequence at the end: each bad byte counts as one replacement character.
    Text* label = UiFactory::CreateText("Damaged", Root(),
                                        "a\xFF"
                                        "b\xE2\x88",
                                        10, {200, 40});
    const TextLayout& L = label->Layout();
    ASSERT_EQ(L.lines.size(), 1u);
    EXPECT_FLOAT_EQ(L.lines[0].width, 5 * 6.0f);
    EXPECT_EQ(Draw().Size(), 1u);
}

TEST_F(GraphicTest, TextRunsCarryTheirColoursAndAlignment) {
    Text* label = UiFactory::CreateText("Message", Root(), "got <color=#00FF00>it</color>", 10, {200, 40});
    label->color = Color::white;
    label->alignment = TextAnchor::MiddleCenter;
    const UiDrawList& list = Draw();
    // One command per run: the untagged part is drawn in the label's white and the tagged part in
    // its own green.
    ASSERT_EQ(list.Size(), 2u);
    const UiDrawCommand& a = list.Commands()[0];
    const UiDrawCommand& b = list.Commands()[1];
    EXPECT_EQ(a.text, "got ");
    EXPECT_EQ(b.text, "it");
    EXPECT_EQ(a.color, Color::white);
    EXPECT_EQ(b.color, Color::green);
    // 21 + 12 = 33 wide, centred in 200 around x 400; one 12-high line centred around y 300.
    EXPECT_NEAR(a.bounds.x, 400 - 16.5f, 1e-3);
    EXPECT_NEAR(b.bounds.x, 400 - 16.5f + 21, 1e-3);
    EXPECT_NEAR(a.bounds.y, 294, 1e-3);
    EXPECT_EQ(a.fontSize, 10);
}

// The drawn font size follows the parent's scale: squashing only the height to 0.5 already turns
// 10 into 5. With a scale of zero there is no size left to draw at, so no command may appear.
TEST_F(GraphicTest, TextFollowsItsParentsScale) {
    struct Case {
        Vector3 parentScale;
        float fontSize;  // 0: nothing drawn
    };
    const Case cases[] = {
        {{1, 1, 1}, 10}, {{0.5f, 0.5f, 1}, 5}, {{1, 0.5f, 1}, 5}, {{1, 0, 1}, 0}, {{0, 0, 0}, 0},
    };
    GameObject* panel = UiFactory::CreateObject("Panel", Root(), {200, 40});
    UiFactory::CreateText("Label", &panel->GetTransform(), "12", 10, {200, 40});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "parent scale " << c.parentScale.x << ", " << c.parentScale.y);
        panel->GetTransform().SetLocalScale(c.parentScale);
        const UiDrawList& list = Draw();
        if (c.fontSize == 0) {
            EXPECT_EQ(list.Size(), 0u);
        } else {
            ASSERT_EQ(list.Size(), 1u);
            EXPECT_FLOAT_EQ(list.Commands()[0].fontSize, c.fontSize);
        }
    }
}

}  // namespace
}  // namespace engine::testing
