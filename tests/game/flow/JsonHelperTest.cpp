/*
 * Pins the JSON form of a list: an object whose Items member holds the array, written compact by
 * default or indented on request. Reading goes the other way and gives a vector, which is empty
 * when the text holds no usable list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/JsonText.h"
#include "game/flow/GunData.h"
#include "game/flow/JsonHelper.h"

namespace {

// The field table supplies the key names, and its order is the order in the written text: a before
// b.
struct Pair {
    int a = 0;
    float b = 0.0f;
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("a", &Pair::a), engine::Field("b", &Pair::b));
    }
};

TEST(JsonHelperTest, WrapsTheArrayInItems) {
    EXPECT_EQ(JsonHelper::ToJson(std::vector<Pair>{{1, 0.5f}, {2, 0.0f}}),
              R"({"Items":[{"a":1,"b":0.5},{"a":2,"b":0.0}]})");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<Pair>{}), R"({"Items":[]})");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<Pair>{{1, 0.5f}}, false), R"({"Items":[{"a":1,"b":0.5}]})");
}

TEST(JsonHelperTest, PrettyPrintIndentsAndReadsBackTheSame) {
    const std::vector<Pair> items{{1, 0.1f}, {-4, 3.0f}};
    const std::string pretty = JsonHelper::ToJson(items, true);
    EXPECT_NE(pretty.find("\n    \"Items\""), std::string::npos);
    const std::vector<Pair> back = JsonHelper::FromJson<Pair>(pretty);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].b, 0.1f);
    EXPECT_EQ(back[1].a, -4);
}

TEST(JsonHelperTest, TextThatIsNoWrapperGivesAnEmptyListAndAReason) {
    struct Case {
        const char* text;
        bool failure;
    };
    // Broken or wrongly typed text must fill the error, while a valid object without Items is just
    // an empty list with no error.
    for (const Case& c : {Case{R"({"Items":[{"a":"x"}]})", true}, Case{"[1]", true}, Case{"{", true},
                          Case{R"({"Things":[1]})", false}, Case{"{}", false}}) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_TRUE(JsonHelper::FromJson<Pair>(c.text, &error).empty());
        EXPECT_EQ(!error.empty(), c.failure) << error;
    }
}

}  // namespace
