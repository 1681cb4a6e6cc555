/*
 * Feeds raw byte strings to the decoder and compares the UTF-8 that comes back. One parameterised
 * table covers whole texts with and without a byte order mark, and a second table drives the
 * encoding of single code points. Both expect malformed input to yield a replacement character in
 * the output, with the valid text around it kept.
 */
#include "engine/io/TextDecoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct BomCase {
    const char* name;
    std::string bytes;
    std::string utf8;
};

class TextDecoderBom : public ::testing::TestWithParam<BomCase> {};

TEST_P(TextDecoderBom, GivesUtf8) {
    EXPECT_EQ(engine::TextDecoder::ToUtf8(GetParam().bytes), GetParam().utf8);
}

// "{é😀}" in every encoding: é is U+00E9, 😀 is U+1F600 (a surrogate pair in UTF-16).
const std::string kUtf8 = "{\xC3\xA9\xF0\x9F\x98\x80}";
// U+FFFD encoded as UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

// Literals with zero bytes need the s suffix, since a plain char pointer would end at the first
// zero. U+1F600 less 0x10000 is 0xF600, which splits into the surrogates D83D and DE00, stored low
// byte first as 3D D8 00 DE. The little-endian UTF-32 mark begins with the UTF-16 one, so those
// rows also check that the longer mark wins.
INSTANTIATE_TEST_SUITE_P(
    Table, TextDecoderBom,
    ::testing::Values(BomCase{"NoMarkIsUtf8AsItStands", kUtf8, kUtf8},
                      BomCase{"Utf8MarkIsDropped", "\xEF\xBB\xBF" + kUtf8, kUtf8},
                      BomCase{"Utf8MarkOnly", "\xEF\xBB\xBF", ""},
                      BomCase{"MarkLaterInTheTextIsKept", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
                      BomCase{"Utf16LittleEndian", "\xFF\xFE{\0\xE9\0\x3D\xD8\x00\xDE}\0"s, kUtf8},
                      BomCase{"Utf16BigEndian", "\xFE\xFF\0{\0\xE9\xD8\x3D\xDE\x00\0}"s, kUtf8},
                      BomCase{"Utf32LittleEndian", "\xFF\xFE\0\0{\0\0\0\xE9\0\0\0\x00\xF6\x01\0}\0\0\0"s,
                              kUtf8},
                      BomCase{"Utf32BigEndian", "\0\0\xFE\xFF\0\0\0{\0\0\0\xE9\0\x01\xF6\x00\0\0\0}"s, kUtf8},
                      BomCase{"Utf16MarkOnly", "\xFF\xFE", ""},
                      BomCase{"Utf16LoneHighSurrogate", "\xFF\xFE\x3D\xD8{\0"s, kReplacement + "{"},
                      BomCase{"Utf16LoneLowSurrogate", "\xFE\xFF\xDE\x00\0{"s, kReplacement + "{"},
                      BomCase{"Utf16OddLastByte", "\xFF\xFE{\0}"s, "{" + kReplacement},
                      BomCase{"Utf32PastLastCodePoint", "\0\0\xFE\xFF\0\x11\0\0"s, kReplacement},
                      BomCase{"Utf32Surrogate", "\0\0\xFE\xFF\0\0\xD8\0"s, kReplacement},
                      BomCase{"Utf32CutOffUnit", "\xFF\xFE\0\0{\0\0\0}\0"s, "{" + kReplacement}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextDecoder, AppendUtf8AtEveryLengthBoundary) {
    // Values sit on both sides of each change in length: 0x7F still fits one byte, 0x80 needs two.
    const struct {
        char32_t code;
        std::string utf8;
    } cases[] = {
        {0x00, "\0"s},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x110000, kReplacement},
        {0xD800, kReplacement},
    };
    for (const auto& c : cases) {
        // Starts empty for each case because the call appends to what is already there.
        std::string out;
        engine::TextDecoder::AppendUtf8(out, c.code);
        EXPECT_EQ(out, c.utf8) << static_cast<unsigned>(c.code);
    }
}

}  // namespace
