/*
 * Checks that Dump lays JSON text out as the library's own dump does, and that Parse reads it back
 * with the keys in the order they were written. Tables of input and expected text pin the exact
 * output for edge-case numbers, escapes and broken UTF-8, and the exact message for input that
 * Parse refuses. The tests share nothing but Sample, which parses its document afresh on each
 * call.
 */
#include "engine/io/JsonText.h"
#include "engine/io/JsonWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace std::string_literals;

// The keys are out of alphabetical order so that sorting would show. The value of big fits only an
// unsigned 64-bit integer and that of small only a signed one, so both integer kinds must be
// handled.
engine::ordered_json Sample() {
    return engine::ordered_json::parse(R"({"zeta":3,"alpha":[1,-2,{"b":true,"a":null}],"empty":{},"none":[],
        "text":"a\"b\\c\n","half":0.5,"big":18446744073709551615,"small":-9223372036854775808})");
}

TEST(JsonText, LayoutMatchesTheLibrarysCompactAndIndentedForms) {
    const engine::ordered_json doc = Sample();
    EXPECT_EQ(engine::JsonText::Dump(doc), doc.dump());
    EXPECT_EQ(engine::JsonText::Dump(doc, 4), doc.dump(4));
    // Indent 0 is not the compact form: the library still breaks lines, only without leading
    // spaces.
    EXPECT_EQ(engine::JsonText::Dump(doc, 0), doc.dump(0));
    EXPECT_EQ(engine::JsonText::Dump(engine::ordered_json::array()), "[]");
    EXPECT_EQ(engine::JsonText::Dump(engine::ordered_json(nullptr), 2), "null");
}

TEST(JsonText, ParseReadsWhatDumpWrote) {
    const engine::ordered_json doc = Sample();
    std::string error;
    const auto read = engine::JsonText::Parse(engine::JsonText::Dump(doc, 2), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, doc);
    EXPECT_EQ(read->begin().key(), "zeta");  // order kept, not sorted
}

TEST(JsonText, ParseKeepsTheLastOfRepeatedKeysInTheFirstPlace) {
    const auto read = engine::JsonText::Parse(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(read);
    EXPECT_EQ(engine::JsonText::Dump(*read), R"({"a":3,"b":2})");
}

TEST(JsonText, ParseAcceptsAUtf8MarkAndSurroundingSpace) {
    EXPECT_TRUE(engine::JsonText::Parse("\xEF\xBB\xBF {\"a\":1}\n"));
}

// A double gets the fewest digits that read back to the same value, so 0.6077959000000000 loses
// its zeros. 2.0 keeps its ".0" and so still reads back as a floating-point number. NaN and
// infinity become null because JSON has no form for them.
TEST(JsonText, NumbersAreShortest) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {2.0, "2.0"},
        {-0.0, "-0.0"},
        {1e-7, "1e-07"},
        {1e21, "1e+21"},
        {123456789012.0, "123456789012.0"},
        {0.6077959000000000, "0.6077959"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::JsonText::Dump(c.value), c.text) << c.text;
    // Both limits need every digit: passed through a double, the unsigned one would round up to
    // 18446744073709551616.
    EXPECT_EQ(engine::JsonText::Dump(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(engine::JsonText::Dump(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

// Each rejected byte gets its own U+FFFD, held in r: 0xF0 0x9F 0x98 before z gives three of them,
// and z is kept. 0x7F is written as it stands, while 0x00, 0x01 and 0x1F are escaped.
TEST(JsonText, StringsAreEscapedAndBadUtf8IsReplaced) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"q\"b\\s/", "\"q\\\"b\\\\s/\""},
        {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {"\x01\x1f\x7f"s, "\"\\u0001\\u001f\x7f\""},
        {"\0"s, "\"\\u0000\""},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},  // é € 😀 kept
        {"a\x80z", "\"a" + r + "z\""},                      // lone continuation byte
        {"\xC0\x80", "\"" + r + r + "\""},                  // overlong NUL
        {"\xE0\x80\x80", "\"" + r + r + r + "\""},          // overlong
        {"\xED\xA0\x80", "\"" + r + r + r + "\""},          // surrogate
        {"\xF4\x90\x80\x80", "\"" + r + r + r + r + "\""},  // past U+10FFFF
        {"\xE2\x82", "\"" + r + r + "\""},                  // cut off at the end
        {"\xF0\x9F\x98z", "\"" + r + r + r + "z\""},        // cut off before a letter
        {"\xFF", "\"" + r + "\""},
    };
    for (const auto& c : cases) {
        const std::string written = engine::JsonText::Dump(c.text);
        EXPECT_EQ(written, c.json) << c.json;
        const auto read = engine::JsonText::Parse(written);
        ASSERT_TRUE(read) << c.json;  // always valid JSON
    }
}

}  // namespace

namespace {

TEST(JsonText, AnObjectWithOneHundredThousandKeysParsesInOnePass) {
    // Looking each key up among the earlier ones took minutes for this; building is linear now.
    std::string text = "{";
    for (int i = 0; i < 100000; ++i)
        text += "\"unknown key " + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"unknown key 7\":\"again\"}";
    // Each member from the loop takes 16 characters plus its number twice, about 2.58 million in
    // all, so this catches a loop that built too little.
    ASSERT_GT(text.size(), 1900000u);
    std::string error;
    const auto read = engine::JsonText::Parse(text, &error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->size(), 100000u);
    EXPECT_EQ(read->begin().key(), "unknown key 0");
    EXPECT_EQ((*read)["unknown key 7"], "again");  // a repeated key: first place, last value
    EXPECT_EQ((*read)["unknown key 99999"], 99999);
    EXPECT_EQ(std::next(read->begin(), 7).key(), "unknown key 7");
}

// Columns count from 1: the NUL in the first case is the eighth byte, and the last text has six
// bytes, so its end is column 7. The s suffix keeps what follows an embedded NUL, where a plain
// literal would be cut. The UTF-16 texts hold NUL bytes too, yet the mark is what must be
// reported.
TEST(JsonText, ErrorsNameTheBytesFound) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"{\"a\":1,\0}"s, "line 1 column 8: found a NUL byte (0x00), which JSON text cannot hold"},
        {"\xFF\xFE{\0}\0"s,
         "line 1 column 1: found a UTF-16 byte-order mark (0xFF 0xFE) in text that should be UTF-8 JSON"},
        {"\xFE\xFF\0{"s,
         "line 1 column 1: found a UTF-16 byte-order mark (0xFE 0xFF) in text that should be UTF-8 JSON"},
        {"\xEF\xBB{}"s,
         "line 1 column 3: found the bytes 0xEF 0xBB 0x7B where a UTF-8 byte-order mark (0xEF 0xBB 0xBF) or "
         "JSON text should be"},
        {"{\"a\":1",
         "line 1 column 7: syntax error while parsing object - unexpected end of input; expected '}'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::JsonText::Parse(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
