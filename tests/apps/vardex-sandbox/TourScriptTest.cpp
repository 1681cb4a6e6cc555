// Reading tour files: every action with its options, and each kind of fault named with where it is.

#include <gtest/gtest.h>

#include "apps/vardex-sandbox/TourScript.h"

namespace Sandbox {
namespace {

using Kind = TourStep::Kind;

// One tour holds all nine actions, and the steps are then checked by their index. The keys
// "_comment" and "_say" must pass without an error, although other unknown keys are refused in the
// fault cases below.
TEST(TourScriptTest, ReadsEveryActionWithItsOptions) {
    std::string error;
    const auto tour = TourScript::Parse("t.json", R"({"_comment": "x", "steps": [
        {"walk": [1, -2], "run": true},
        {"look": "Crate 1", "_say": "a comment"},
        {"look": [0, 1.5, 12]},
        {"press": "Alpha1"},
        {"press": "E", "seconds": 0.5},
        {"click": 3, "every": 0.2, "button": 1},
        {"hold": "Mouse0", "seconds": 1.5},
        {"down": "Q"},
        {"mouse": [40, -10]},
        {"up": "Q"},
        {"wait": 2}
    ]})",
                                        error);
    // Both checks are ASSERTs because the lines after them dereference the tour and index up to
    // s[10].
    ASSERT_TRUE(tour) << error;
    ASSERT_EQ(tour->steps.size(), 11u);
    const auto& s = tour->steps;
    EXPECT_EQ(s[0].kind, Kind::Walk);
    // The two numbers of a walk are x and z, so [1, -2] lands in the point as (1, 0, -2).
    EXPECT_EQ(s[0].point, (engine::Vector3{1, 0, -2}));
    EXPECT_TRUE(s[0].run);
    // A look takes either a name, kept in target, or three numbers, kept in point.
    EXPECT_EQ(s[1].target, "Crate 1");
    EXPECT_EQ(s[2].point, (engine::Vector3{0, 1.5f, 12}));
    EXPECT_EQ(s[3].key, engine::KeyCode::Alpha1);
    EXPECT_FLOAT_EQ(s[3].seconds, 0.1f) << "a press is a short tap by default";
    EXPECT_FLOAT_EQ(s[4].seconds, 0.5f);
    EXPECT_EQ(s[5].count, 3);
    EXPECT_FLOAT_EQ(s[5].every, 0.2f);
    // The button number arrives as a key code, so a click uses the same key field as press and
    // hold.
    EXPECT_EQ(s[5].key, engine::KeyCode::Mouse1);
    EXPECT_EQ(s[6].kind, Kind::Hold);
    EXPECT_EQ(s[6].key, engine::KeyCode::Mouse0);
    EXPECT_EQ(s[7].kind, Kind::Down);
    EXPECT_EQ(s[7].key, engine::KeyCode::Q);
    EXPECT_EQ(s[8].kind, Kind::Mouse);
    // Unlike a walk, a mouse move fills x and y and leaves z at 0.
    EXPECT_EQ(s[8].point, (engine::Vector3{40, -10, 0}));
    EXPECT_EQ(s[9].kind, Kind::Up);
    EXPECT_EQ(s[10].kind, Kind::Wait);
    EXPECT_FLOAT_EQ(s[10].seconds, 2.0f);
}

// The name becomes the end of the test's name, so it must be unique and made of letters and
// digits; message is the whole expected error, not a part of it.
struct FaultCase {
    const char* name;
    const char* text;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FaultCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class TourScriptFault : public ::testing::TestWithParam<FaultCase> {};

// The error is compared for equality, so any change of wording in the parser must be repeated in
// the table below. The file name in it comes from the first argument of Parse.
TEST_P(TourScriptFault, IsRefusedNamingTheFileAndWhere) {
    std::string error;
    EXPECT_FALSE(TourScript::Parse("tour.json", GetParam().text, error));
    EXPECT_EQ(error, GetParam().message);
}

// Each text holds a single fault, so the expected message does not depend on which check runs
// first. Step numbers count from 0: the bad step after a good one is steps[1]. Lines and columns
// count from 1: in NotJson the brace that follows two spaces on the third line is column 3.
INSTANTIATE_TEST_SUITE_P(
    Faults, TourScriptFault,
    ::testing::Values(
        FaultCase{"NotJson", "{\"steps\": [\n  {\"wait\": 1}\n  {",
                  "tour.json: not valid JSON at line 3, column 3"},
        FaultCase{"NoSteps", R"({"stops": []})", "tour.json: stops: unknown key; expected \"steps\""},
        FaultCase{"EmptySteps", R"({"steps": []})", "tour.json: steps: expected a list of at least one step"},
        FaultCase{"UnknownAction", R"({"steps": [{"wait": 1}, {"jump": 2}]})",
                  "tour.json: steps[1]: unknown action \"jump\"; expected walk, look, press, click, hold, "
                  "down, up, mouse "
                  "or wait"},
        FaultCase{"TwoActions", R"({"steps": [{"wait": 1, "press": "E"}]})",
                  "tour.json: steps[0]: two actions, \"wait\" and \"press\"; one per step"},
        FaultCase{"ForeignOption", R"({"steps": [{"wait": 1, "run": true}]})",
                  "tour.json: steps[0].run: not an option of \"wait\""},
        FaultCase{
            "BadKey", R"({"steps": [{"press": "Enterr"}]})",
            "tour.json: steps[0].press: expected a key name such as \"E\", \"Alpha1\", \"LeftShift\" or "
            "\"Mouse0\""},
        FaultCase{"ShortPoint", R"({"steps": [{"walk": [1]}]})",
                  "tour.json: steps[0].walk: expected [x, z] in metres"},
        FaultCase{"NegativeWait", R"({"steps": [{"wait": -1}]})",
                  "tour.json: steps[0].wait: expected seconds from 0 to 600"},
        FaultCase{"HoldWithoutTime", R"({"steps": [{"hold": "W"}]})",
                  "tour.json: steps[0]: \"hold\" needs \"seconds\""},
        FaultCase{"ZeroClicks", R"({"steps": [{"click": 0}]})",
                  "tour.json: steps[0].click: expected a whole number of clicks from 1 to 100"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Sandbox
