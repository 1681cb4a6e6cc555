/*
 * Tests turning numbers into text and back, filling numbered placeholders, and keeping all of it
 * independent of the locale. The cases sit in tables, with a loop per table that compares the
 * exact text or value. Rounding works on the shortest decimal text of a number rather than its
 * binary value, with halves going away from zero. Parsers and FormatComposite report failure
 * through a flag, and a failed parse leaves the output variable as it was.
 */
#include <climits>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Rng.h"
#include "engine/math/TextFormat.h"
#include "engine/math/Vector3.h"

namespace engine {
namespace {

TEST(TextFormat, FixedRoundsTheShortestDecimalHalfAwayFromZero) {
    struct Case {
        double v;
        int decimals;
        const char* text;
    };
    // 1.005 is stored slightly below its decimal value, so rounding the binary number would give
    // 1.00; its text is an exact half and gives 1.01. A carry may add a digit (9.995 to 10.00), a
    // result of zero loses its minus sign, and a negative number of decimals counts as 0.
    const Case cases[] = {
        {0.35, 2, "0.35"},    {0.345, 2, "0.35"},
        {1.005, 2, "1.01"},   {2.5, 0, "3"},
        {-2.5, 0, "-3"},      {0.5, 0, "1"},
        {0.4, 0, "0"},        {-0.001, 2, "0.00"},
        {-0.005, 2, "-0.01"}, {9.995, 2, "10.00"},
        {99.96, 1, "100.0"},  {0, 2, "0.00"},
        {-0.0, 1, "0.0"},     {1234567.891, 2, "1234567.89"},
        {1e-7, 3, "0.000"},   {5e-4, 3, "0.001"},
        {123, 0, "123"},      {1e21, 0, "1000000000000000000000"},
        {1.5, -3, "2"},       {0.125, 5, "0.12500"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
    // Float arguments round their own shortest text: 0.345f is 0.34499999... in binary.
    EXPECT_EQ(FormatFixed(0.345f, 2), "0.35");
    EXPECT_EQ(FormatFixed(0.35f, 2), "0.35");
    // Widened to double first, 2.675f would show its binary error. The float overload starts from
    // the text 2.675 and rounds up.
    EXPECT_EQ(FormatFixed(2.675f, 2), "2.68");
    EXPECT_EQ(FormatFixed(12, 2), "12.00");  // integers pick the exact overload
    EXPECT_EQ(FormatFixed(std::nan(""), 2), "NaN");
    EXPECT_EQ(FormatFixed(-INFINITY, 2), "-Infinity");
}

TEST(TextFormat, PaddedAndNoDecimals) {
    struct Case {
        double v;
        int digits;
        const char* text;
    };
    // The digit count is a minimum for the whole part and leaves out the sign: -3 becomes -03 and
    // 123 stays whole. Rounding comes before padding, so 9.5 fills both places as 10, and -0.4
    // becomes 00 without a sign.
    const Case cases[] = {{5, 2, "05"},    {14.4, 2, "14"}, {-3, 2, "-03"},    {14.5, 2, "15"},
                          {123, 2, "123"}, {0, 2, "00"},    {-0.4, 2, "00"},   {9.5, 2, "10"},
                          {7, 0, "7"},     {7, 3, "007"},   {-14.5, 3, "-015"}};
    for (const Case& c : cases) EXPECT_EQ(FormatPadded(c.v, c.digits), c.text) << c.v;
    EXPECT_EQ(FormatPadded(5, 2), "05");
    EXPECT_EQ(FormatPadded(2.5f, 2), "03");

    EXPECT_EQ(FormatNoDecimals(40.5), "41");
    EXPECT_EQ(FormatNoDecimals(40.4), "40");
    EXPECT_EQ(FormatNoDecimals(-40.5), "-41");
    EXPECT_EQ(FormatNoDecimals(99.5f), "100");
    EXPECT_EQ(FormatNoDecimals(7), "7");
}

TEST(TextFormat, IntegersAndShortestFloats) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-250), "-250");
    // The smallest long long has no positive counterpart, so negating it before writing the digits
    // would overflow.
    EXPECT_EQ(FormatInt(LLONG_MIN), "-9223372036854775808");
    struct Case {
        float v;
        const char* text;
    };
    // 16777216 is 2 to the 24th and 3.4028235e38 the largest finite float. Exponents have a sign
    // and at least two digits.
    const Case cases[] = {
        {11, "11"},       {0.5f, "0.5"},          {0.1f, "0.1"},         {-2.25f, "-2.25"},
        {30, "30"},       {16777216, "16777216"}, {1e20f, "1e+20"},      {3.4028235e38f, "3.4028235e+38"},
        {1e-7f, "1e-07"}, {NAN, "NaN"},           {INFINITY, "Infinity"}};
    for (const Case& c : cases) EXPECT_EQ(FormatShortest(c.v), c.text);
}

TEST(TextFormat, ShortestFloatReadsBackBitExactly) {
    Rng rng(3);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach very small, very large and negative floats that a hand-written
        // table would miss.
        std::uint32_t bits = rng.NextUInt();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // NaN has many bit patterns but a single text, so its bits cannot come back.
        if (std::isnan(f)) continue;
        float back = 0;
        ASSERT_TRUE(ParseFloat(FormatShortest(f), back)) << FormatShortest(f);
        // Comparing bits is stricter than ==, which takes 0 and -0 as equal.
        std::uint32_t backBits;
        std::memcpy(&backBits, &back, sizeof back);
        ASSERT_EQ(backBits, bits) << FormatShortest(f);
    }
}

TEST(TextFormat, CompositeFillsPlaceholders) {
    const std::vector<std::string> args{"3", "10", "x"};
    struct Case {
        const char* pattern;
        bool ok;
        const char* text;  // on failure the pattern comes back unchanged
    };
    // Doubled braces stand for one literal brace. An index must be plain digits within the
    // argument list, so signs, spaces, an index past the end and one too large for an integer all
    // fail, as does a lone brace.
    const Case cases[] = {
        {"{0} of {1}", true, "3 of 10"},
        {"{1}/{0}/{1}", true, "10/3/10"},
        {"no placeholders", true, "no placeholders"},
        {"{{0}} is {0}", true, "{0} is 3"},
        {"}}{{", true, "}{"},
        {"{2}{2}", true, "xx"},
        {"{3}", false, "{3}"},
        {"Value: {0", false, "Value: {0"},
        {"a } b", false, "a } b"},
        {"{}", false, "{}"},
        {"{a}", false, "{a}"},
        {"{-1}", false, "{-1}"},
        {"{+0}", false, "{+0}"},
        {"{ 0}", false, "{ 0}"},
        {"{99999999999999999999999}", false, "{99999999999999999999999}"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected answer makes a call that leaves the flag
        // unset fail.
        bool ok = !c.ok;
        EXPECT_EQ(FormatComposite(c.pattern, args, &ok), c.text) << c.pattern;
        EXPECT_EQ(ok, c.ok) << c.pattern;
    }
    EXPECT_EQ(FormatComposite("{0} and {1}", {"salt", "pepper"}), "salt and pepper");
    EXPECT_EQ(FormatComposite("{1}", {"only one"}), "{1}");  // no ok pointer: still safe
}

TEST(TextFormat, ParsingIsStrictAndReportsFailure) {
    struct FloatCase {
        const char* text;
        bool ok;
        float value;
    };
    const FloatCase floats[] = {
        {"1.5", true, 1.5f},
        {" 2.5\n", true, 2.5f},
        {"+3", true, 3},
        {"-0.25", true, -0.25f},
        {"1e3", true, 1000},
        {".5", true, 0.5f},
        {"Infinity", true, INFINITY},
        {"-Infinity", true, -INFINITY},
        {"1,5", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"abc", false, 0},
        {"1.5x", false, 0},
        {"+-1", false, 0},
        {"1e50", false, 0},
        {"0x10", false, 0},
    };
    for (const FloatCase& c : floats) {
        // 42 marks an untouched output: after a failed parse it must still be there.
        float v = 42;
        ASSERT_EQ(ParseFloat(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 42.0f) << c.text;
    }
    // NaN is unequal to itself, so it cannot go through the table's EXPECT_EQ.
    float nan = 0;
    EXPECT_TRUE(ParseFloat("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));
    double d = 0;
    EXPECT_TRUE(ParseFloat("0.1", d));
    EXPECT_EQ(d, 0.1);

    struct IntCase {
        const char* text;
        bool ok;
        int value;
    };
    // 2147483648 is one more than the largest int, so it must be refused rather than wrapped.
    const IntCase ints[] = {{"42", true, 42}, {"-42", true, -42}, {" 7\n", true, 7},
                            {"+7", true, 7},  {"4.2", false, 0},  {"2147483648", false, 0},
                            {"", false, 0},   {"0x10", false, 0}, {"--1", false, 0},
                            {"1 2", false, 0}};
    for (const IntCase& c : ints) {
        int v = 42;
        ASSERT_EQ(ParseInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 42) << c.text;
    }
    // The same text fits the long long overload.
    long long big = 0;
    EXPECT_TRUE(ParseInt("2147483648", big));
    EXPECT_EQ(big, 2147483648LL);
}

// A stream imbued with a comma-decimal locale must not change any of our text.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The byte value 3 asks for groups of three digits, so a stream using this locale writes 1000
    // as 1.000.
    std::string do_grouping() const override { return "\3"; }
};

TEST(TextFormat, IgnoresTheLocale) {
    // The locale takes ownership of the facet, so it needs no delete. The call returns the locale
    // in force before, which is put back at the end to keep later tests unaffected.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(FormatFixed(1234.5, 2), "1234.50");
    EXPECT_EQ(FormatShortest(0.5f), "0.5");
    float v = 0;
    EXPECT_TRUE(ParseFloat("0.75", v));
    EXPECT_EQ(v, 0.75f);
    // A new stream picks up the global locale, so it has to be created after the switch. Plain
    // stream output of these floats would read 1,5 and 1.000.
    std::ostringstream os;
    os << Vector3{1.5f, 1000, 0};
    EXPECT_EQ(os.str(), "(1.5, 1000, 0)");
    std::locale::global(previous);
}

}  // namespace
}  // namespace engine
