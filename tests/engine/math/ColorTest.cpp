/*
 * Pins down colour arithmetic, the conversion between float channels and bytes, and the HTML hex
 * text form. The tests build on one another: formatting and parsing are first checked against
 * fixed tables, then chained so that byte colours pass through floats and text and must come back
 * unchanged. Most comparisons are exact, so a change in rounding shows up here.
 */
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/math/Color.h"

namespace engine {
namespace {

TEST(Color, NamedColoursAndArithmetic) {
    EXPECT_EQ(Color::yellow, Color(1, 0.9215686f, 0.0156863f, 1));
    EXPECT_EQ(Color::clear, Color(0, 0, 0, 0));
    EXPECT_EQ(Color::grey, Color::gray);
    EXPECT_EQ(Color().a, 1.0f);
    EXPECT_EQ(Color(1, 0, 0).a, 1.0f);
    // Sums are not clamped and include alpha, so two opaque colours give an alpha of 2.
    EXPECT_EQ(Color::red + Color::green, Color(1, 1, 0, 2));
    EXPECT_EQ(Color::white * Color(0.5f, 0.25f, 1, 0.5f), Color(0.5f, 0.25f, 1, 0.5f));
    EXPECT_EQ(Color::white * 0.5f, 0.5f * Color::white);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 4.0f), Color::white);
    // Past t = 1 the line simply continues: 0 + 0.25 * 2 = 0.5.
    EXPECT_EQ(Color::LerpUnclamped(Color::black, Color(0.25f, 0, 0, 1), 2.0f), Color(0.5f, 0, 0, 1));
    EXPECT_NE(Color(1, 1, 1, 1), Color(1, 1, 1, 0.9999999f));  // exact equality
}

TEST(Color, HtmlTextIsUpperCaseRgbWithoutAlpha) {
    struct Case {
        Color c;
        const char* rgb;
    };
    // Channels are scaled by 255 and rounded: 0.1 gives 25.5, then 26, which is 1A; 0.3 gives
    // 76.5, then 77, which is 4D. A NaN channel comes out as 00.
    const Case cases[] = {
        {Color::red, "FF0000"},
        {Color(0.5f, 0.5f, 0.5f, 0.2f), "808080"},  // 127.5 rounds up; alpha ignored
        {Color::yellow, "FFEB04"},
        {Color(2, -1, 0), "FF0000"},  // out-of-range channels clamp
        {Color(std::nanf(""), 1, 0), "00FF00"},
        {Color(0.1f, 0.2f, 0.3f), "1A334D"},
    };
    for (const Case& c : cases) EXPECT_EQ(Color::ToHtmlRGB(c.c), c.rgb) << c.c;
    EXPECT_EQ(Color::ToHtmlRGBA(Color(1, 0, 0, 0.5f)), "FF000080");
}

TEST(Color, TryParseHtmlAcceptsOnlyWellFormedHex) {
    struct Case {
        const char* text;
        bool ok;
        Color32 expected;
    };
    // The hash is optional and digits may be in either case, but only six or eight digits are
    // accepted; six leave alpha at 255.
    const Case cases[] = {
        {"#FF0000", true, {255, 0, 0, 255}},
        {"ff8000", true, {255, 128, 0, 255}},
        {"#1a334dcc", true, {26, 51, 77, 204}},
        {"1A334DCC", true, {26, 51, 77, 204}},
        {"", false, {}},
        {"#", false, {}},
        {"#FFF", false, {}},
        {"#GG0000", false, {}},
        {"#FF00001", false, {}},
        {" FF0000", false, {}},
        {"##FF0000", false, {}},
        {"#FF0000FF00", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Preset to a value that no accepted row expects, so a failed parse that writes to its
        // output is noticed.
        Color out{0.25f, 0.25f, 0.25f, 0.25f};
        ASSERT_EQ(Color::TryParseHtml(c.text, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out.ToColor32(), c.expected);
        } else {
            EXPECT_EQ(out, Color(0.25f, 0.25f, 0.25f, 0.25f));  // untouched on failure
        }
    }
}

TEST(Color, BytesRoundTripThroughFloats) {
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        // Green runs opposite to red and alpha at half speed, so mixing up those channels would
        // break the round trip.
        const Color32 c32{b, static_cast<std::uint8_t>(255 - v), b, static_cast<std::uint8_t>(v / 2)};
        const Color c = c32;  // widening is implicit
        ASSERT_EQ(static_cast<Color32>(c), c32);
        Color parsed;
        ASSERT_TRUE(Color::TryParseHtml(Color::ToHtmlRGBA(c), parsed));
        // Compares floats, not bytes: the text form must restore exactly the channels it was made
        // from.
        ASSERT_EQ(parsed, c);
    }
    EXPECT_EQ(Color32(), Color32(0, 0, 0, 255));
    std::ostringstream os;
    os << Color(1, 0.5f, 0, 1);
    EXPECT_EQ(os.str(), "RGBA(1, 0.5, 0, 1)");
}

}  // namespace
}  // namespace engine
