// The maths types as data: every accepted form, the written form reads back bit for bit, and a bad value
// names its key path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/JsonMath.h"

namespace engine {
namespace {

// The field table ties each key to a member and serves both reading and writing. The defaults of
// tint and size let a test tell a missing key from one that was read.
struct Spawn {
    Vector3 position;
    Quaternion rotation;
    Color tint = Color::white;
    Vector2 size{1, 1};
    Bounds area;
    static constexpr auto Fields() {
        return FieldTable(Field("position", &Spawn::position), Field("rotation", &Spawn::rotation),
                          Field("tint", &Spawn::tint), Field("size", &Spawn::size),
                          Field("area", &Spawn::area));
    }
};

// Puts the records in a list, so that error paths carry an index as well as keys.
struct Level {
    std::vector<Spawn> spawns;
    static constexpr auto Fields() { return FieldTable(Field("spawns", &Level::spawns)); }
};

// Rotations are compared by the angle between them with a small tolerance, because the Euler forms
// go through rounding arithmetic.
float Angle(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Angle(a, b);
}

TEST(JsonMathTest, EveryFormReadsInOneLine) {
    Spawn s;
    ASSERT_TRUE(FromJson(R"({"position":[1,2,3],"rotation":[0,90,0],"tint":"#FF8000","size":{"x":2},)"
                         R"("area":{"center":{"x":1,"y":0,"z":0},"size":[2,4,6]}})",
                         s));
    EXPECT_EQ(s.position, (Vector3{1, 2, 3}));
    EXPECT_LT(Angle(s.rotation, Quaternion::Euler(0, 90, 0)), 1e-3f);
    // The hex pair 80 is 128, so green is 128 / 255, about 0.502. Six digits carry no alpha, which
    // then reads as 1.
    EXPECT_NEAR(s.tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(s.tint.a, 1.0f);
    EXPECT_EQ(s.size, (Vector2{2, 1})) << "a missing key keeps its value";
    EXPECT_EQ(s.area.center, (Vector3{1, 0, 0}));
    // The text gives the full size [2, 4, 6], while the extents are half of it.
    EXPECT_EQ(s.area.extents, (Vector3{1, 2, 3}));

    // With a w key or four numbers the value is a quaternion; with x, y and z alone, or three
    // numbers as above, it is Euler angles in degrees. 0.70710677 is the sine and cosine of 45
    // degrees, half of the 90 degree turn.
    const struct {
        const char* json;
        Quaternion expected;
    } rotations[] = {
        {R"({"rotation":{"x":0,"y":0,"z":0,"w":1}})", Quaternion::identity},
        {R"({"rotation":[0,0.70710677,0,0.70710677]})", Quaternion::Euler(0, 90, 0)},
        {R"({"rotation":{"x":30,"y":45,"z":10}})", Quaternion::Euler(30, 45, 10)},
    };
    for (const auto& r : rotations) {
        ASSERT_TRUE(FromJson(r.json, s)) << r.json;
        EXPECT_LT(Angle(s.rotation, r.expected), 1e-3f) << r.json;
    }
    // The same record is read again for each row, so the three-number form must set alpha to 1 and
    // not keep the 128 / 255 left by the row before.
    const struct {
        const char* json;
        Color expected;
    } colours[] = {
        {R"({"tint":"#00FF0080"})", Color(0, 1, 0, 128.0f / 255.0f)},
        {R"({"tint":[1,0,0]})", Color(1, 0, 0, 1)},
        {R"({"tint":{"r":0,"g":0,"b":1,"a":0.5}})", Color(0, 0, 1, 0.5f)},
    };
    for (const auto& c : colours) {
        ASSERT_TRUE(FromJson(c.json, s)) << c.json;
        EXPECT_NEAR(s.tint.r, c.expected.r, 1e-6f) << c.json;
        EXPECT_NEAR(s.tint.g, c.expected.g, 1e-6f) << c.json;
        EXPECT_NEAR(s.tint.b, c.expected.b, 1e-6f) << c.json;
        EXPECT_NEAR(s.tint.a, c.expected.a, 1e-6f) << c.json;
    }
}

TEST(JsonMathTest, WrittenValuesReadBackExactly) {
    Spawn s;
    // Values that have no short binary form or lie far apart in exponent, where printing too few
    // digits would show.
    s.position = {0.1f, -2.5e-7f, 3e8f};
    s.rotation = Quaternion(0.1f, 0.2f, 0.3f, 0.9f);  // raw components survive, unit or not
    s.tint = Color(0.3f, 0.6f, 0.9f, 0.25f);
    s.size = {1.0f / 3.0f, 7};
    s.area = Bounds({1, 2, 3}, {0.5f, 0.25f, 0.125f});
    Spawn back;
    ASSERT_TRUE(FromJson(ToJson(s), back));
    // Exact comparison is intended here: a tolerance would hide a lost last bit.
    EXPECT_EQ(back.position, s.position);
    EXPECT_EQ(back.rotation.x, s.rotation.x);
    EXPECT_EQ(back.rotation.w, s.rotation.w);
    EXPECT_EQ(back.tint, s.tint);
    EXPECT_EQ(back.size, s.size);
    EXPECT_EQ(back.area.center, s.area.center);
    EXPECT_EQ(back.area.extents, s.area.extents);
}

TEST(JsonMathTest, BadValuesNameTheirKeyPathAndLeaveTheRecordAlone) {
    // The errors are beginnings of messages; for colours and rotations the list of accepted forms
    // that may follow is not compared.
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"spawns":[{},{"position":{"x":1,"y":"up"}}]})", "spawns[1].position.y: expected a 32-bit float"},
        {R"({"spawns":[{"position":[1,2]}]})",
         "spawns[0].position: expected a vector {\"x\",\"y\",\"z\"} or [x, y, z]"},
        {R"({"spawns":[{"tint":"#12345"}]})", "spawns[0].tint: expected a colour"},
        {R"({"spawns":[{"tint":"red"}]})", "spawns[0].tint: expected a colour"},
        {R"({"spawns":[{"rotation":[1,2]}]})", "spawns[0].rotation: expected a rotation"},
        {R"({"spawns":[{"area":{"size":[1,2,true]}}]})", "spawns[0].area.size[2]: expected a 32-bit float"},
        {R"({"spawns":[{"size":7}]})", "spawns[0].size: expected a vector {\"x\",\"y\"} or [x, y]"},
    };
    for (const auto& c : cases) {
        Level level;
        // The record starts with one recognisable element. The first case has two elements and
        // fails in the second, so a reader that filled the level as it went would show in the size
        // or in the position.
        level.spawns.resize(1);
        level.spawns[0].position = {9, 9, 9};
        const JsonResult r = FromJson(c.json, level);
        EXPECT_FALSE(r.ok) << c.json;
        // rfind with position 0 matches at the start only, which makes this a prefix test.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
        EXPECT_EQ(level.spawns.size(), 1u) << c.json;
        EXPECT_EQ(level.spawns[0].position, (Vector3{9, 9, 9})) << c.json;
    }
}

}  // namespace
}  // namespace engine
