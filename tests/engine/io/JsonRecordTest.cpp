/*
 * Checks that plain structs with a field table turn into JSON text and back. ToJson walks the
 * table in order. FromJson parses the text, matches keys to members and either applies everything
 * or reports the first error and leaves the record as it was. Most tests fill a record, write it,
 * read it into another and compare; two tables of bad input pin the exact key path or the line and
 * column. The last test covers the lenient reader, which keeps the fields that fit and collects a
 * message for each one that does not.
 */
#include "engine/io/JsonRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The defaults are easy to recognise: where "barrel" or 3 turns up in a result, the field was not
// in the text and the element was built fresh.
struct Part {
    std::string name = "barrel";
    int32_t weight = 3;
    bool operator==(const Part&) const = default;
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("name", &Part::name), engine::Field("weight", &Part::weight));
    }
};

// Combines plain values, a nested record, a list of records and a list of floats, so one round
// trip passes through all of these.
struct Gun {
    int32_t level = 0;
    float damage = 1.5f;
    bool unlocked = false;
    std::vector<Part> parts;
    Part main;
    std::vector<float> curve;
    bool operator==(const Gun&) const = default;
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("level", &Gun::level), engine::Field("damage", &Gun::damage),
                                  engine::Field("unlocked", &Gun::unlocked),
                                  engine::Field("parts", &Gun::parts), engine::Field("main", &Gun::main),
                                  engine::Field("curve", &Gun::curve));
    }
};

// A list at the top level, which gives error paths such as guns[3].level.
struct Armoury {
    std::vector<Gun> guns;
    static constexpr auto Fields() { return engine::FieldTable(engine::Field("guns", &Armoury::guns)); }
};

// The shape of the saved player file: keys deliberately not in alphabetical order.
struct PlayerRecord {
    // The member spellings are repeated as keys in the table below. A key that is respelled there
    // no longer matches text written earlier, and the field would silently keep its current value.
    int32_t playerCurrancy = 0;
    float CameraLookSensitivity = 0.0f;
    bool isVibrateEnable = true;
    bool isSoundEnable = true;
    int32_t slectedWeopenIndex = 0;
    int32_t currentGameLevel = 2;
    bool isReviwed = false;
    int32_t gamestartCount = 0;
    static constexpr auto Fields() {
        using R = PlayerRecord;
        // The order of this table is the order of the keys in the output, so moving a line changes
        // the written text.
        return engine::FieldTable(engine::Field("playerCurrancy", &R::playerCurrancy),
                                  engine::Field("CameraLookSensitivity", &R::CameraLookSensitivity),
                                  engine::Field("isVibrateEnable", &R::isVibrateEnable),
                                  engine::Field("isSoundEnable", &R::isSoundEnable),
                                  engine::Field("slectedWeopenIndex", &R::slectedWeopenIndex),
                                  engine::Field("currentGameLevel", &R::currentGameLevel),
                                  engine::Field("isReviwed", &R::isReviwed),
                                  engine::Field("gamestartCount", &R::gamestartCount));
    }
};

// Holds the types that Gun lacks: 64-bit and unsigned integers, a double, a fixed array,
// optionals, a list of booleans and a list of lists.
struct Wide {
    int64_t big = 0;
    uint32_t count = 0;
    double precise = 0.0;
    // A fixed array takes exactly three elements: fewer or more is an error, whereas a vector
    // takes the length of the text.
    std::array<int32_t, 3> triple{1, 2, 3};
    std::optional<int32_t> maybe;
    std::optional<Part> spare;
    // A vector of bool hands out proxy objects and not references to bool, so its elements cannot
    // be read in place like those of other vectors.
    std::vector<bool> flags;
    std::vector<std::vector<int32_t>> grid;
    bool operator==(const Wide&) const = default;
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("big", &Wide::big), engine::Field("count", &Wide::count),
                                  engine::Field("precise", &Wide::precise),
                                  engine::Field("triple", &Wide::triple),
                                  engine::Field("maybe", &Wide::maybe), engine::Field("spare", &Wide::spare),
                                  engine::Field("flags", &Wide::flags), engine::Field("grid", &Wide::grid));
    }
};

// Every field differs from its default, so one that is skipped in writing or reading makes the
// comparison fail.
Gun SampleGun() {
    Gun gun;
    gun.level = -7;
    gun.damage = 0.1f;
    gun.unlocked = true;
    gun.parts = {{"scope", 2}, {"stock", -1}};
    gun.main = {"slide", 40};
    // Zero with both signs, a small exponent, the largest float and the smallest denormal.
    gun.curve = {0.0f, 1e-7f, FLT_MAX, -0.0f, std::numeric_limits<float>::denorm_min()};
    return gun;
}

// Comparing bits tells -0.0f from 0.0f, which the == of the records treats as equal.
uint32_t Bits(float value) {
    return std::bit_cast<uint32_t>(value);
}

TEST(JsonRecord, CompactOutputKeepsDeclarationOrder) {
    PlayerRecord record;
    record.gamestartCount = 1;
    EXPECT_EQ(
        engine::ToJson(record),
        "{\"playerCurrancy\":0,\"CameraLookSensitivity\":0.0,\"isVibrateEnable\":true,\"isSoundEnable\":true,"
        "\"slectedWeopenIndex\":0,\"currentGameLevel\":2,\"isReviwed\":false,\"gamestartCount\":1}");
}

TEST(JsonRecord, RoundTripOfNestedRecordKeepsEveryValueAndFloatBits) {
    const Gun original = SampleGun();
    const std::string text = engine::ToJson(original);
    // Floats appear with the fewest digits that read back to the same value: 0.1f as 0.1 and the
    // smallest denormal as 1e-45. Whole floats keep a ".0".
    EXPECT_EQ(text,
              "{\"level\":-7,\"damage\":0.1,\"unlocked\":true,"
              "\"parts\":[{\"name\":\"scope\",\"weight\":2},{\"name\":\"stock\",\"weight\":-1}],"
              "\"main\":{\"name\":\"slide\",\"weight\":40},\"curve\":[0.0,1e-07,3.4028235e+38,-0.0,1e-45]}");

    Gun read;
    const engine::JsonResult result = engine::FromJson(text, read);
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(read, original);
    // The sizes are asserted first, so the loop cannot index past the end of the shorter list.
    ASSERT_EQ(read.curve.size(), original.curve.size());
    for (std::size_t i = 0; i < read.curve.size(); ++i)
        EXPECT_EQ(Bits(read.curve[i]), Bits(original.curve[i])) << i;
    EXPECT_EQ(Bits(read.damage), Bits(original.damage));
}

TEST(JsonRecord, IndentedOutputReadsBackTheSame) {
    const Gun original = SampleGun();
    // The second argument is the number of spaces per level; without it the text is compact.
    const std::string pretty = engine::ToJson(original, 4);
    EXPECT_THAT(pretty, StartsWith("{\n    \"level\": -7,\n    \"damage\": 0.1,"));
    Gun read;
    ASSERT_TRUE(engine::FromJson(pretty, read));
    EXPECT_EQ(read, original);
}

TEST(JsonRecord, WideTypesRoundTrip) {
    Wide original;
    // The lowest 64-bit value has no positive counterpart, so a reader that parsed the digits and
    // then negated them would overflow. The highest unsigned value in turn does not fit a signed
    // 32-bit integer.
    original.big = std::numeric_limits<int64_t>::min();
    original.count = std::numeric_limits<uint32_t>::max();
    original.precise = 0.1;
    original.triple = {-1, 0, 1};
    original.maybe = 5;
    original.spare = Part{"spare", 1};
    original.flags = {true, false, true};
    // The empty inner list has to survive as a list and not be dropped.
    original.grid = {{1, 2}, {}, {3}};
    const std::string text = engine::ToJson(original);
    EXPECT_THAT(text, HasSubstr("\"precise\":0.1,"));
    Wide read;
    ASSERT_TRUE(engine::FromJson(text, read));
    EXPECT_EQ(read, original);
    // A double that passed through float on the way would differ here in its lower bits.
    EXPECT_EQ(std::bit_cast<uint64_t>(read.precise), std::bit_cast<uint64_t>(0.1));
}

TEST(JsonRecord, MissingKeysKeepTheCurrentValuesAndUnknownKeysAreIgnored) {
    Gun gun = SampleGun();
    const Gun before = gun;
    ASSERT_TRUE(engine::FromJson("{}", gun));
    EXPECT_EQ(gun, before);

    // Unknown keys occur at the top, with nested content, and inside the nested record; none of
    // them is an error.
    const auto result = engine::FromJson(
        R"({"colour":"red","level":4,"extra":{"deep":[1,{"x":null}]},"main":{"weight":9,"n":1}})", gun);
    ASSERT_TRUE(result) << result.error;
    Gun expected = before;
    expected.level = 4;
    expected.main.weight = 9;  // the nested record keeps its other current values too
    EXPECT_EQ(gun, expected);
}

// The sample's two parts give way to one. Its name is "barrel" and not "scope", so the new element
// does not inherit from the old one at the same index.
TEST(JsonRecord, StoredArrayReplacesTheVectorAndNewElementsStartFromDefaults) {
    Gun gun = SampleGun();
    ASSERT_TRUE(engine::FromJson(R"({"parts":[{"weight":9}]})", gun));
    ASSERT_EQ(gun.parts.size(), 1u);
    EXPECT_EQ(gun.parts[0], (Part{"barrel", 9}));
}

TEST(JsonRecord, OptionalIsNullWhenEmptyAndNullClearsIt) {
    Wide wide;
    EXPECT_THAT(engine::ToJson(wide), HasSubstr("\"maybe\":null,\"spare\":null"));
    wide.maybe = 3;
    // A missing key and a null differ: the first leaves the 3 in place, the second empties the
    // optional.
    ASSERT_TRUE(engine::FromJson(R"({"count":1})", wide));
    EXPECT_EQ(wide.maybe, 3);
    ASSERT_TRUE(engine::FromJson(R"({"maybe":null,"spare":{"weight":8}})", wide));
    EXPECT_FALSE(wide.maybe.has_value());
    // An optional that was empty starts from the defaults of Part, and the text then sets the
    // weight.
    EXPECT_EQ(wide.spare, (Part{"barrel", 8}));
}

TEST(JsonRecord, NonFiniteFloatIsWrittenAsNullAndCostsOnlyThatField) {
    Gun gun;
    gun.level = 3;
    gun.damage = std::numeric_limits<float>::quiet_NaN();
    gun.curve = {std::numeric_limits<float>::infinity(), 2.0f};
    const std::string text = engine::ToJson(gun);
    EXPECT_THAT(text, HasSubstr("\"damage\":null"));
    EXPECT_THAT(text, HasSubstr("\"curve\":[null,2.0]"));

    Gun read;
    // The old element is 9 so that the result shows where the value for a null comes from: 0 is
    // the default of a new element, not what stood there before.
    read.curve = {9.0f};
    const auto result = engine::FromJson(text, read);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(read.level, 3);
    // For a float field a null counts as no value and damage keeps its 1.5. For an integer field a
    // null is an error, as the table of field errors shows.
    EXPECT_EQ(read.damage, 1.5f);
    EXPECT_EQ(read.curve, (std::vector<float>{0.0f, 2.0f}));  // a new element's default
}

TEST(JsonRecord, InvalidUtf8InAStringIsReplacedInsteadOfThrowing) {
    // The byte FF cannot occur in UTF-8. It is written as the replacement character U+FFFD, the
    // bytes EF BF BD, and the rest of the string is kept.
    Part part{"bad\xff", 1};
    std::string text;
    ASSERT_NO_THROW(text = engine::ToJson(part));
    EXPECT_EQ(text, "{\"name\":\"bad\xEF\xBF\xBD\",\"weight\":1}");
}

// Unlike a prefix check, the error here is the whole message.
struct ErrorCase {
    const char* text;
    const char* error;
};

class JsonRecordFieldErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(JsonRecordFieldErrors, NameTheKeyPathAndLeaveTheRecordUnchanged) {
    Armoury armoury;
    // Two guns, the first with no default values, so a change in the list's length or content
    // shows in the comparison.
    armoury.guns = {SampleGun(), Gun{}};
    Wide wide;
    const Armoury armouryBefore = armoury;
    const Wide wideBefore = wide;
    // Cases for Wide start with {"big" ...; the rest are Armoury files.
    const std::string text = GetParam().text;
    // The leading key picks the record type, which is why the Wide rows carry "big":0 even when
    // another field is under test.
    const bool isWide = text.rfind("{\"big\"", 0) == 0;
    const engine::JsonResult result = isWide ? engine::FromJson(text, wide) : engine::FromJson(text, armoury);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_EQ(result.error, GetParam().error);
    // Both records are compared, though each row reads into one of them.
    EXPECT_EQ(armoury.guns, armouryBefore.guns);
    EXPECT_EQ(wide, wideBefore);
}

// The integer rows sit one step outside each range, such as 2147483648 and -2147483649. 2.0 is
// refused for its form, not its value. 1e39 is a valid double but lies beyond the largest float,
// about 3.4e38. When the top-level value itself is wrong there is no path, and the message starts
// with "expected".
INSTANTIATE_TEST_SUITE_P(
    Table, JsonRecordFieldErrors,
    ::testing::Values(
        ErrorCase{R"({"guns":[{},{},{},{"level":"3"}]})", "guns[3].level: expected a 32-bit integer"},
        ErrorCase{R"({"guns":[{"level":2147483648}]})", "guns[0].level: expected a 32-bit integer"},
        ErrorCase{R"({"guns":[{"level":-2147483649}]})", "guns[0].level: expected a 32-bit integer"},
        ErrorCase{R"({"guns":[{"level":1.5}]})", "guns[0].level: expected a 32-bit integer"},
        ErrorCase{R"({"guns":[{"level":2.0}]})", "guns[0].level: expected a 32-bit integer"},
        ErrorCase{R"({"guns":[{"level":99999999999999999999999}]})",
                  "guns[0].level: expected a 32-bit integer"},
        ErrorCase{R"({"guns":[{"level":null}]})", "guns[0].level: expected a 32-bit integer"},
        ErrorCase{R"({"guns":[{"damage":"1"}]})", "guns[0].damage: expected a 32-bit float"},
        ErrorCase{R"({"guns":[{"damage":1e39}]})", "guns[0].damage: expected a 32-bit float"},
        ErrorCase{R"({"guns":[{"damage":-3.5e38}]})", "guns[0].damage: expected a 32-bit float"},
        ErrorCase{R"({"guns":[{"unlocked":1}]})", "guns[0].unlocked: expected a boolean"},
        ErrorCase{R"({"guns":[{"parts":{}}]})", "guns[0].parts: expected an array"},
        ErrorCase{R"({"guns":[{"parts":[{},{"weight":"w"}]}]})",
                  "guns[0].parts[1].weight: expected a 32-bit integer"},
        ErrorCase{R"({"guns":[{"main":[]}]})", "guns[0].main: expected an object"},
        ErrorCase{R"({"guns":[{"main":{"name":5}}]})", "guns[0].main.name: expected a string"},
        ErrorCase{R"({"guns":[{"curve":[1,true]}]})", "guns[0].curve[1]: expected a 32-bit float"},
        ErrorCase{R"({"guns":{}})", "guns: expected an array"},
        ErrorCase{R"({"guns":[5]})", "guns[0]: expected an object"}, ErrorCase{R"([])", "expected an object"},
        ErrorCase{R"("text")", "expected an object"},
        ErrorCase{R"({"big":9223372036854775808})", "big: expected a 64-bit integer"},
        ErrorCase{R"({"big":0,"count":-1})", "count: expected a 32-bit unsigned integer"},
        ErrorCase{R"({"big":0,"count":4294967296})", "count: expected a 32-bit unsigned integer"},
        ErrorCase{R"({"big":0,"precise":"0.1"})", "precise: expected a 64-bit float"},
        ErrorCase{R"({"big":0,"triple":[1,2]})", "triple: expected an array of 3 elements"},
        ErrorCase{R"({"big":0,"triple":[1,2,3,4]})", "triple: expected an array of 3 elements"},
        ErrorCase{R"({"big":0,"triple":[1,"2",3]})", "triple[1]: expected a 32-bit integer"},
        ErrorCase{R"({"big":0,"maybe":true})", "maybe: expected a 32-bit integer"},
        ErrorCase{R"({"big":0,"spare":{"weight":[]}})", "spare.weight: expected a 32-bit integer"},
        ErrorCase{R"({"big":0,"flags":[true,0]})", "flags[1]: expected a boolean"},
        ErrorCase{R"({"big":0,"grid":[[1],[2,"x"]]})", "grid[1][1]: expected a 32-bit integer"}));

// The counterpart of the range errors above: the last values inside each range must still be read.
TEST(JsonRecord, IntegerLimitsAreAccepted) {
    Wide wide;
    ASSERT_TRUE(engine::FromJson(
        R"({"big":9223372036854775807,"count":4294967295,"triple":[2147483647,-2147483648,0]})", wide));
    EXPECT_EQ(wide.big, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(wide.count, std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(wide.triple, (std::array<int32_t, 3>{2147483647, -2147483648, 0}));
}

TEST(JsonRecord, IntegerTextIsAcceptedForFloatFields) {
    Gun gun;
    // 16777217 is 2^24 + 1, which a float cannot hold. It rounds to 16777216 and is accepted,
    // since rounding is not an error for float fields.
    ASSERT_TRUE(engine::FromJson(R"({"damage":3,"curve":[-2,16777217]})", gun));
    EXPECT_EQ(gun.damage, 3.0f);
    EXPECT_EQ(gun.curve, (std::vector<float>{-2.0f, 16777216.0f}));
}

// The position must open the message and the reason may stand anywhere after it, so the parser's
// other wording is not pinned. The name becomes part of the test's name.
struct ParseCase {
    const char* name;
    const char* text;
    const char* position;
    const char* reason;
};

class JsonRecordMalformedText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(JsonRecordMalformedText, IsAnErrorWithLineAndColumn) {
    Gun gun = SampleGun();
    const Gun before = gun;
    engine::JsonResult result;
    // Malformed text has to come back as a result: the check covers a parser exception escaping to
    // the caller.
    ASSERT_NO_THROW(result = engine::FromJson(GetParam().text, gun));
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, StartsWith(GetParam().position));
    EXPECT_THAT(result.error, HasSubstr(GetParam().reason));
    EXPECT_EQ(gun, before);
}

// Lines and columns count from 1. Text that ends early points just past its end: {"level":1 has 10
// characters, so column 11. A broken literal points at the character that broke it: in
// {"unlocked":tru} that is the closing brace in column 16. After a line break the column starts
// again, which puts the x of the second line in column 15.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonRecordMalformedText,
    ::testing::Values(
        ParseCase{"Empty", "", "line 1 column 1: ", "unexpected end of input"},
        ParseCase{"Truncated", R"({"level":1)", "line 1 column 11: ", "unexpected end of input"},
        ParseCase{"CutInsideString", R"({"parts":[{"name":"sco)",
                  "line 1 column 23: ", "missing closing quote"},
        ParseCase{"BadLiteral", R"({"unlocked":tru})", "line 1 column 16: ", "invalid literal"},
        ParseCase{"SecondLine", "{\"level\":1,\n  \"unlocked\": x}", "line 2 column 15: ", "invalid literal"},
        ParseCase{"TrailingText", R"({"level":1} x)", "line 1 column 13: ", "expected end of input"},
        ParseCase{"TrailingComma", R"({"level":1,})", "line 1 column 12: ", "unexpected '}'"},
        ParseCase{"NumberTooLarge", R"({"damage":1e999})", "line 1 column 15: ", "number overflow"},
        ParseCase{"NaNLiteral", R"({"damage":NaN})", "line 1 column 11: ", "invalid literal"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonRecord, EmbeddedValueErrorsStartWithTheGivenPath) {
    Gun gun;
    const engine::ordered_json json = engine::ordered_json::parse(R"({"level":false})");
    // The third argument is put in front of the path, so a record inside a larger document reports
    // its full place.
    const engine::JsonResult result = engine::FromJsonValue(json, gun, "levels[2]");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "levels[2].level: expected a 32-bit integer");

    const engine::ordered_json written = engine::ToJsonValue(SampleGun());
    ASSERT_TRUE(written.is_object());
    // The JSON value keeps declaration order as well: a sorted object would begin with "curve".
    EXPECT_EQ(written.begin().key(), "level");
    ASSERT_TRUE(engine::FromJsonValue(written, gun));
    EXPECT_EQ(gun, SampleGun());
}

TEST(JsonRecord, ListIsWrappedInItems) {
    const std::vector<Part> parts = {{"a", 1}, {"b", 2}};
    // The list is wrapped in an object with the single key "Items", so the top level of the text
    // is still an object.
    const std::string text = engine::ToJsonList(parts);
    EXPECT_EQ(text, R"({"Items":[{"name":"a","weight":1},{"name":"b","weight":2}]})");
    EXPECT_EQ(engine::ToJsonList(std::vector<Part>{}), R"({"Items":[]})");

    // The old element must be gone afterwards, as reading replaces the list and does not append.
    std::vector<Part> read = {{"old", 0}};
    ASSERT_TRUE(engine::FromJsonList(text, read));
    EXPECT_EQ(read, parts);

    std::vector<int32_t> numbers;
    // Plain numbers work as elements too, here with an indent of 2.
    ASSERT_TRUE(engine::FromJsonList(engine::ToJsonList(std::vector<int32_t>{3, 1, 2}, 2), numbers));
    EXPECT_EQ(numbers, (std::vector<int32_t>{3, 1, 2}));
}

TEST(JsonRecord, ListErrorsAndMissingItems) {
    std::vector<Part> parts = {{"keep", 1}};
    const std::vector<Part> before = parts;
    // A missing "Items" follows the rule for missing keys: it succeeds and leaves the list alone.
    EXPECT_TRUE(engine::FromJsonList("{}", parts));
    EXPECT_EQ(parts, before);

    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"Items":5})", "Items: expected an array"},
        {R"({"Items":[{},{"weight":true}]})", "Items[1].weight: expected a 32-bit integer"},
        {R"([{"name":"a"}])", "expected an object"},
    };
    // The same list serves all rows, so a row that changed it would also fail the comparisons
    // after it.
    for (const auto& c : cases) {
        const engine::JsonResult result = engine::FromJsonList(c.text, parts);
        EXPECT_FALSE(result) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
        EXPECT_EQ(parts, before) << c.text;
    }
    // The cut text has 10 characters, so the error is placed in column 11.
    EXPECT_THAT(engine::FromJsonList(R"({"Items":[)", parts).error, StartsWith("line 1 column 11: "));
}

}  // namespace

namespace {

TEST(JsonRecord, ReadingKeepingGoodSetsEveryFieldThatFitsAndNamesTheOthers) {
    Gun gun;
    // A part that differs from the defaults, so that keeping the old list can be told from
    // building a new one.
    gun.parts = {Part{"stock", 1}};
    std::vector<std::string> errors;
    const auto json =
        engine::JsonText::Parse(R"({"level":"high","damage":2.5,"unlocked":true,"parts":[{"name":7}],)"
                                R"("main":{"name":"scope","weight":1.5},"curve":[1,2]})");
    ASSERT_TRUE(json);
    // Returns no result: the outcome is the filled record plus one message per field that did not
    // fit, in the order of the field table.
    engine::FromJsonValueKeepingGood(*json, gun, errors);
    EXPECT_EQ(gun.level, 0);
    EXPECT_EQ(gun.damage, 2.5f);
    EXPECT_TRUE(gun.unlocked);
    EXPECT_EQ(gun.parts, (std::vector<Part>{Part{"stock", 1}}));  // a list is kept or read as a whole
    // A nested record is merged field by field: the name is taken, while the weight 1.5 does not
    // fit an integer and stays 3.
    EXPECT_EQ(gun.main, (Part{"scope", 3}));
    EXPECT_EQ(gun.curve, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_THAT(errors,
                ::testing::ElementsAre("level: expected a 32-bit integer", "parts[0].name: expected a string",
                                       "main.weight: expected a 32-bit integer"));

    // Emptied so that the next check sees just the messages of the second call.
    errors.clear();
    // When the top level is no object there are no fields to try, which leaves one message without
    // a path.
    engine::FromJsonValueKeepingGood(engine::ordered_json::array(), gun, errors);
    EXPECT_THAT(errors, ::testing::ElementsAre("expected an object"));
}

}  // namespace
