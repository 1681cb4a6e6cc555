#include "engine/io/JsonNumber.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/JsonWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

uint32_t Bits(float value) {
    return std::bit_cast<uint32_t>(value);
}

// Float -> text -> float through the same steps a file takes.
float RoundTrip(float value) {
    const std::string text = engine::ToJson(std::vector<float>{value});
    const auto json = engine::JsonText::Parse(text);
    float read = 12345.0f;
    if (!json || !engine::JsonNumber::ToFloat(json->at(0), read)) ADD_FAILURE() << "could not read " << text;
    return read;
}

struct FloatCase {
    float value;
    const char* text;
};

TEST(JsonNumber, FloatsPrintShortAndReadBackBitExact) {
    const FloatCase cases[] = {
        {0.1f, "0.1"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {2.0f, "2.0"},
        {0.5f, "0.5"},
        {1e-7f, "1e-07"},
        {FLT_MAX, "3.4028235e+38"},
        {-FLT_MAX, "-3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {1e-40f, "1e-40"},
        {16777216.0f, "16777216.0"},
        {123456792.0f, "123456790.0"},
        {1.00120645e12f, "1.00120645e+12"},  // shorter than 1001206450000.0
        {1.0f / 3.0f, "0.33333334"},
        {3.14159274f, "3.1415927"},
        // Rounding the stored double straight to float would give the neighbouring float here.
        {std::bit_cast<float>(0x15ae43fdu), "7.038531e-26"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(engine::ToJson(std::vector<float>{c.value}), std::string("[") + c.text + "]") << c.text;
        EXPECT_EQ(Bits(RoundTrip(c.value)), Bits(c.value)) << c.text;
    }
}

TEST(JsonNumber, SpreadOfAllFloatBitPatternsRoundTrips) {
    // A stride through the whole 32-bit space touches every exponent, both signs and the denormals.
    // Each value takes the path of a number in a file: stored, written, parsed, read.
    int checked = 0;
    std::string text;
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 65521) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        if (!std::isfinite(value)) continue;
        text.clear();
        engine::JsonWriter::AppendNumber(text, engine::JsonNumber::FromFloat(value).get<double>());
        // At most nine digits, a sign, a point and an exponent: "-1.07134985e-36".
        ASSERT_LE(text.size(), 15u) << text;
        const auto json = engine::JsonText::Parse(text);
        ASSERT_TRUE(json) << text;
        float read = 0.0f;
        ASSERT_TRUE(engine::JsonNumber::ToFloat(*json, read)) << text;
        ASSERT_EQ(Bits(read), Bits(value)) << std::hex << bits << " " << text;
        ++checked;
    }
    EXPECT_GT(checked, 60000);
}

TEST(JsonNumber, ReadingHandWrittenNumbers) {
    const struct {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"0.1", true, 0.1f},
        {"0.10000000149011612", true, 0.1f},  // the double form of 0.1f
        {"1", true, 1.0f},
        {"-0", true, 0.0f},
        {"1e-50", true, 0.0f},  // too small: zero, not an error
        {"-1e-50", true, -0.0f},
        {"3.4028235e38", true, FLT_MAX},
        {"3.4028236e38", false, 0.0f},
        {"1e300", false, 0.0f},
    };
    for (const auto& c : cases) {
        const auto json = engine::JsonText::Parse(c.text);
        ASSERT_TRUE(json) << c.text;
        float read = 7.0f;
        EXPECT_EQ(engine::JsonNumber::ToFloat(*json, read), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(Bits(read), Bits(c.value)) << c.text;
        } else {
            EXPECT_EQ(read, 7.0f) << c.text;  // untouched on failure
        }
    }
}

TEST(JsonNumber, NonFiniteValuesHaveNoNumberForm) {
    EXPECT_TRUE(engine::JsonNumber::FromFloat(std::numeric_limits<float>::quiet_NaN()).is_null());
    EXPECT_TRUE(engine::JsonNumber::FromFloat(-std::numeric_limits<float>::infinity()).is_null());
    float f = 1.0f;
    double d = 1.0;
    const engine::ordered_json inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(engine::JsonNumber::ToFloat(inf, f));
    EXPECT_FALSE(engine::JsonNumber::ToDouble(inf, d));
    EXPECT_FALSE(engine::JsonNumber::ToDouble(engine::ordered_json("1"), d));
    EXPECT_EQ(d, 1.0);
}

}  // namespace
