// The 2D layer collects quads with no GPU: merged draw commands, fills, nine-slices, clipping, and text
// laid out from the DejaVu font (UTF-8, line feeds, wrapping, alignment, colour tags).

#include <gtest/gtest.h>

#include <algorithm>

#include "../core/EngineFixture.h"
#include "engine/core/Debug.h"
#include "engine/render/UiBatch.h"

namespace engine {
namespace {

// Feeds rectangles, images and text to UiBatch and checks the vertices, draw commands and triangle
// counts it collects. The batch is static state shared by all drawing calls: it grows until
// UiBatch::Clear or the end of an engine step, so tests that draw several cases clear between
// them. Extent measures everything in the batch, which makes a forgotten Clear show up as a box
// that is too large. Each quad adds four vertices and two triangles, and the expected counts and
// vertex indices follow from that.
class UiBatchTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A skip in SetUp keeps the test body from running, so the tests below may dereference
        // Font::Default() without checking it.
        if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
    }

    // The box around every vertex collected so far.
    static Rect Extent() {
        // The box starts inside out, so the first vertex sets all four edges. With an empty batch
        // it stays inverted, so draw something before calling this.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UiVertex& v : UiBatch::Vertices()) {
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
};

TEST_F(UiBatchTest, QuadsWithTheSameTextureAndClipShareADrawCommand) {
    auto icon = std::make_shared<Texture2D>(4, 4);
    UiBatch::DrawRect({0, 0, 10, 10}, Color::red);
    UiBatch::DrawRect({10, 0, 10, 10}, Color::green);
    UiBatch::DrawImage({0, 20, 16, 16}, icon, Color::white);
    UiBatch::DrawImage({20, 20, 16, 16}, icon, Color::white);
    UiBatch::PushClip({0, 0, 5, 5});
    UiBatch::DrawRect({0, 0, 10, 10}, Color::blue);
    UiBatch::PopClip();
    const auto& cmds = UiBatch::Commands();
    // The plain pair, the icon pair and the clipped rectangle: a new command starts where the
    // texture or the clip changes.
    ASSERT_EQ(cmds.size(), 3u);
    // Two quads of six indices each.
    EXPECT_EQ(cmds[0].indexCount, 12u);
    EXPECT_EQ(cmds[1].texture, icon);
    EXPECT_TRUE(cmds[2].clipped);
    EXPECT_EQ(cmds[2].clip, Rect(0, 0, 5, 5));
    // Five quads of two triangles each.
    EXPECT_EQ(UiBatch::TriangleCount(), 10);
    EXPECT_EQ(UiBatch::Vertices()[0].color, UiBatch::PackColor(Color::red));

    // Nested clips intersect; the frame's end empties the batch.
    UiBatch::PushClip({0, 0, 100, 100});
    UiBatch::PushClip({50, 50, 100, 100});
    UiBatch::DrawRect({0, 0, 1, 1}, Color::white);
    // The inner clip runs to 150 but the outer one ends at 100, which leaves 50 units from 50 on
    // both axes.
    EXPECT_EQ(UiBatch::Commands().back().clip, Rect(50, 50, 50, 50));
    // Neither push has been popped when this step ends the frame.
    Engine::Step();
    EXPECT_TRUE(UiBatch::Commands().empty());
    UiBatch::DrawRect({0, 0, 1, 1}, Color::white);
    EXPECT_FALSE(UiBatch::Commands().back().clipped);  // an unbalanced push does not outlive its frame
}

TEST_F(UiBatchTest, FilledImagesShowTheirShareOfTheRect) {
    const struct {
        const char* name;
        ImageFill fill;
        float amount;
        // The expected box, with y growing downwards. A vertical fill of 0.2 on a height of 50 is
        // 10 high; from the bottom it therefore starts at y = 40. A radial fill with origin 0
        // starts at the top, so a clockwise quarter covers the upper right and a counter-clockwise
        // one the upper left.
        Rect extent;
    } cases[] = {
        {"horizontal from the left", {ImageFillMethod::Horizontal, 0, true}, 0.25f, {0, 0, 25, 50}},
        {"horizontal from the right", {ImageFillMethod::Horizontal, 1, true}, 0.5f, {50, 0, 50, 50}},
        {"vertical from the bottom", {ImageFillMethod::Vertical, 0, true}, 0.2f, {0, 40, 100, 10}},
        {"vertical from the top", {ImageFillMethod::Vertical, 1, true}, 0.2f, {0, 0, 100, 10}},
        {"radial quarter, clockwise", {ImageFillMethod::Radial360, 0, true}, 0.25f, {50, 0, 50, 25}},
        {"radial quarter, counter-clockwise", {ImageFillMethod::Radial360, 0, false}, 0.25f, {0, 0, 50, 25}},
        {"over full", {ImageFillMethod::Horizontal, 0, true}, 3.0f, {0, 0, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, Extent would also cover the quads of the cases before.
        UiBatch::Clear();
        UiBatch::DrawImage({0, 0, 100, 50}, nullptr, Color::white, c.amount, c.fill);
        const Rect e = Extent();
        EXPECT_NEAR(e.x, c.extent.x, 1e-3f);
        EXPECT_NEAR(e.y, c.extent.y, 1e-3f);
        EXPECT_NEAR(e.width, c.extent.width, 1e-3f);
        EXPECT_NEAR(e.height, c.extent.height, 1e-3f);
    }
    // Nothing to show: empty, zero or not a number.
    for (float amount : {0.0f, -1.0f, std::nanf("")}) {
        UiBatch::Clear();
        // Not a number compares false with everything, so a plain test for amount <= 0 would let
        // it through; it has to be caught as well.
        UiBatch::DrawImage({0, 0, 100, 50}, nullptr, Color::white, amount);
        EXPECT_TRUE(UiBatch::Vertices().empty()) << amount;
    }
}

TEST_F(UiBatchTest, NineSliceKeepsItsBorders) {
    auto frame = std::make_shared<Texture2D>(32, 32);
    UiBatch::DrawSliced({0, 0, 200, 100}, frame, {8, 8, 8, 8}, Color::white);
    // Three by three pieces of two triangles each.
    ASSERT_EQ(UiBatch::TriangleCount(), 18);
    // The top-left piece is 8 x 8 pixels and shows the texture's top-left 8 x 8 texels.
    const UiVertex* v = UiBatch::Vertices().data();
    // Vertex 2 is the bottom-right corner of the first piece, so it holds the border's size in
    // pixels and the inner edge of its texels.
    EXPECT_EQ(v[2].x, 8.0f);
    EXPECT_EQ(v[2].y, 8.0f);
    EXPECT_FLOAT_EQ(v[2].u, 0.25f);
    // 8 of 32 texels are a quarter, and v is counted from the bottom row, so the top quarter ends
    // at 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(v[2].v, 0.75f);
    // Squeezed smaller than its borders, the borders shrink together.
    UiBatch::Clear();
    UiBatch::DrawSliced({0, 0, 8, 8}, frame, {8, 8, 8, 8}, Color::white);
    // The two 8 pixel borders need 16 but the rect is 8 wide, so each is halved to 4.
    EXPECT_EQ(UiBatch::Vertices()[2].x, 4.0f);
}

TEST_F(UiBatchTest, TextHandlesUnicodeLineFeedsAndAlignment) {
    Font& font = *Font::Default();
    // The infinity sign is a real glyph of the font, not the replacement.
    EXPECT_NE(font.Glyph(0x221E, 20).glyphIndex, font.Glyph(0xFFFD, 20).glyphIndex);
    EXPECT_TRUE(font.Glyph(0x221E, 20).hasBitmap);

    const Vector2 one = UiBatch::MeasureText("Loading ...", 20);
    const Vector2 two = UiBatch::MeasureText("Loading ...\n40%", 20);
    EXPECT_NEAR(two.y, 2.0f * one.y, 1e-3f);
    // The width is that of the widest line, and "40%" is shorter than the first.
    EXPECT_EQ(two.x, one.x);

    UiBatch::DrawText({0, 0, 300, 100}, "12 / \u221E", 20, Color::white, TextAnchor::MiddleCenter);
    EXPECT_EQ(UiBatch::TriangleCount(), 2 * 4);  // four glyphs with ink; the spaces have none
    const Rect e = Extent();
    // Extent sees only the glyph quads, not the spacing around them or the full line height, so
    // the centre is checked with some slack.
    EXPECT_NEAR(e.Center().x, 150.0f, 3.0f);
    EXPECT_NEAR(e.Center().y, 50.0f, 6.0f);
    // Glyphs are drawn from the font's atlas, so text takes a command with that texture.
    EXPECT_EQ(UiBatch::Commands().back().texture, font.Atlas());

    UiBatch::Clear();
    UiBatch::DrawText({0, 0, 300, 100}, "right", 20, Color::white, TextAnchor::LowerRight);
    EXPECT_NEAR(Extent().XMax(), 300.0f, 2.0f);
    EXPECT_GT(Extent().YMax(), 90.0f);
}

TEST_F(UiBatchTest, LongTextWrapsAtWordsAndSplitsWordsThatCannotFit) {
    const float lineHeight = UiBatch::MeasureText("A", 16).y;
    // Four lines for four words: at this width no two of them fit side by side.
    EXPECT_NEAR(UiBatch::MeasureText("one two three four", 16, 60).y, 4 * lineHeight, 1e-3f);
    EXPECT_LE(UiBatch::MeasureText("one two three four", 16, 60).x, 60.0f);
    // One word longer than the width breaks inside the word rather than spilling out.
    EXPECT_GT(UiBatch::MeasureText("Supercalifragilistic", 16, 40).y, 2 * lineHeight);
    // Called without a width, MeasureText does not wrap, so the same word stays on one line.
    EXPECT_NEAR(UiBatch::MeasureText("Supercalifragilistic", 16).y, lineHeight, 1e-3f);
}

TEST_F(UiBatchTest, ColourTagsAreReadWithoutRegardToCase) {
    const uint32_t white = UiBatch::PackColor(Color::white);
    const uint32_t red = UiBatch::PackColor(Color::red);
    for (const char* text :
         {"ab<color=#FF0000>cd</color>ef", "AB<COLOR=#ff0000>CD</COLOR>EF", "ab<Color=red>cd</color>ef"}) {
        SCOPED_TRACE(text);
        UiBatch::Clear();
        UiBatch::DrawText({0, 0, 400, 40}, text, 16, Color::white);
        ASSERT_EQ(UiBatch::TriangleCount(), 12);  // six letters, no tag text
        const auto& v = UiBatch::Vertices();
        // With four vertices a letter, index 0 belongs to the first letter, 8 to the third, which
        // is the first inside the tag, and 20 to the sixth, after the closing tag.
        EXPECT_EQ(v[0].color, white);
        EXPECT_EQ(v[8].color, red);
        EXPECT_EQ(v[20].color, white);
    }
    // Something that is not a known tag is drawn as it stands.
    UiBatch::Clear();
    UiBatch::DrawText({0, 0, 400, 40}, "<x>", 16, Color::white);
    // Three glyphs, with the angle brackets drawn like the letter.
    EXPECT_EQ(UiBatch::TriangleCount(), 6);
}

TEST_F(UiBatchTest, BrokenUtf8ShowsReplacementCharacters) {
    const struct {
        std::string text;
        std::vector<uint32_t> codepoints;
    } cases[] = {
        {"a\xE2\x88\x9E", {'a', 0x221E}}, {"\xFF", {0xFFFD}}, {"\xE2\x88", {0xFFFD, 0xFFFD}},  // cut short
        {"\xC0\xAF", {0xFFFD}},      // over-long form
        {"\xED\xA0\x80", {0xFFFD}},  // a surrogate
        {"\xF0\x9F\x98\x80", {0x1F600}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> got;
        // DecodeUtf8 moves pos forward itself, so the loop ends only if it consumes at least one
        // byte even of broken input. A sequence cut short yields one replacement for each of its
        // two bytes, while a complete but illegal one is consumed whole and yields a single
        // replacement.
        for (size_t pos = 0; pos < c.text.size();) got.push_back(GlyphLayout::DecodeUtf8(c.text, pos));
        EXPECT_EQ(got, c.codepoints);
    }
}

TEST_F(UiBatchTest, AFullAtlasStartsAfreshInsteadOfFailing) {
    auto font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(font);
    LogCapture log;
    // The reset count is checked only between sizes, so the rest of the alphabet is still
    // requested after a reset, which is why the check below asks for at least one and not exactly
    // one.
    for (int size = 100; size < 300 && font->AtlasResets() == 0; size += 10)
        for (char c = 'A'; c <= 'Z'; ++c) font->Glyph(static_cast<uint32_t>(c), size);
    EXPECT_GE(font->AtlasResets(), 1);
    EXPECT_TRUE(log.Contains("atlas is full"));
    // After a reset, glyphs are still rasterised on request.
    EXPECT_TRUE(font->Glyph('Q', 120).hasBitmap);

    LogCapture missing;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(Font::FromBytes({1, 2, 3}, "junk"), nullptr);
    EXPECT_EQ(missing.Lines().size(), 2u);
}

}  // namespace
}  // namespace engine
