/*
 * Turns numbers into text and back without consulting a locale. Fixed-point output splits a value
 * into its shortest decimal digits, then rounds, pads and places the point on the string, so
 * binary error never reaches the rounding. The integer and shortest forms come straight from
 * std::to_chars. Parsing trims the text, then demands that std::from_chars consume all of it.
 * Composite patterns only splice in argument strings that are already formatted.
 */
#include "engine/math/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/StdCompat.h"

namespace engine {

namespace {

constexpr int kMaxDecimals = 99;

// A finite value as its shortest round-trip decimal: value = d1.d2d3... x 10^exponent.
struct ShortestDecimal {
    bool negative = false;
    // Holds count digits without the point. The shortest form of a double needs at most 17, so 24
    // is enough.
    char digits[24] = {};
    int count = 0;
    int exponent = 0;
};

// Requires a finite value, since the scan relies on finding an 'e'. F stays float for floats:
// 0.345f gives digits 345 and exponent -1, whereas the same value widened to double would give
// 3449999988079071.
template <typename F>
ShortestDecimal Decompose(F value) {
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf;
    ShortestDecimal d;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    ++p;  // 'e'
    // std::from_chars refuses a leading '+', which to_chars writes for exponents of zero and
    // above.
    if (*p == '+') ++p;
    std::from_chars(p, res.ptr, d.exponent);
    return d;
}

std::string NonFinite(double value) {
    // NaN must be tested first: it compares false with 0 and would otherwise print as "Infinity".
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// The text of value with `decimals` digits after the point and at least minIntDigits before
// it, rounded half away from zero on the shortest decimal. One allocation: the result.
template <typename F>
std::string Fixed(F value, int decimals, int minIntDigits) {
    if (!std::isfinite(value)) return NonFinite(static_cast<double>(value));
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    minIntDigits = std::clamp(minIntDigits, 1, kMaxDecimals);
    const ShortestDecimal d = Decompose(value);
    // Digits of |value| x 10^decimals, cut at the rounding position.
    const int keep = d.exponent + 1 + decimals;
    std::string m;
    m.reserve(static_cast<std::size_t>(std::max(keep, 0) + decimals + minIntDigits + 4));
    // No digit survives the cut. With keep == 0 the first digit decides the rounding: 0.5 to no
    // decimals gives 1. With keep below 0 the value is under a tenth of the last place, so 0.05
    // gives 0.
    if (keep <= 0) {
        m.push_back(keep == 0 && d.digits[0] >= '5' ? '1' : '0');
    } else {
        m.append(d.digits, static_cast<std::size_t>(std::min(keep, d.count)));
        // Zeros stand in for places beyond the shortest digits: 1200 has digits 12 and keep 4, so
        // two are added.
        if (keep > d.count) m.append(static_cast<std::size_t>(keep - d.count), '0');
        // Only the first dropped digit matters for half away from zero. For 0.345f to 2 decimals,
        // keep is 2, "34" is kept and the 5 raises it to "35".
        if (keep < d.count && d.digits[keep] >= '5') {
            std::size_t i = m.size();
            while (i > 0 && m[i - 1] == '9') m[--i] = '0';
            if (i > 0) {
                ++m[i - 1];
            } else {
                // Every kept digit was 9: the carry adds one, 99.6 -> 100.
                m[0] = '1';
                // The nines have already become zeros, so "00" turns into "10" and then "100".
                m.push_back('0');
            }
        }
    }
    const std::size_t firstNonZero = m.find_first_not_of('0');
    // Leaves one '0' when all digits are zero, which the sign test on the next line depends on:
    // -0.004 to 2 decimals ends as "0" and loses its minus.
    m.erase(0, firstNonZero == std::string::npos ? m.size() - 1 : firstNonZero);
    const bool negative = d.negative && m != "0";
    const std::size_t minDigits = static_cast<std::size_t>(decimals + minIntDigits);
    // Padding comes before the point, whose position is counted from the end: "35" becomes "035",
    // then "0.35". The sign goes in last so that zeros fall behind it, as in "-03".
    if (m.size() < minDigits) m.insert(0, minDigits - m.size(), '0');
    if (decimals > 0) m.insert(m.size() - static_cast<std::size_t>(decimals), 1, '.');
    if (negative) m.insert(0, 1, '-');
    return m;
}

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Trims whitespace and one leading '+'; empty when the text cannot be a number.
std::string_view NumberBody(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // std::from_chars takes no '+', so it is removed here. A second sign is refused, or "+-5"
    // would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return {};
    }
    return text;
}

// Parses into a local and assigns only after the whole body is consumed, so "12abc" or an overflow
// leaves value as it was.
template <typename T>
bool ParseWhole(std::string_view text, T& value) {
    const std::string_view body = NumberBody(text);
    if (body.empty()) return false;
    T parsed{};
    const auto res = std::from_chars(body.data(), body.data() + body.size(), parsed);
    if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return false;
    value = parsed;
    return true;
}

}  // namespace

std::string FormatInt(long long value) {
    // The longest long long, with its sign, takes 20 characters.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string FormatFixed(double value, int decimals) {
    return Fixed(value, decimals, 1);
}
// A separate float overload keeps the float's own shortest digits; going through double would
// print 0.345f as "0.34".
std::string FormatFixed(float value, int decimals) {
    return Fixed(value, decimals, 1);
}
std::string FormatPadded(double value, int minDigits) {
    return Fixed(value, 0, minDigits);
}
std::string FormatPadded(float value, int minDigits) {
    return Fixed(value, 0, minDigits);
}
std::string FormatNoDecimals(double value) {
    return Fixed(value, 0, 1);
}
std::string FormatNoDecimals(float value) {
    return Fixed(value, 0, 1);
}

std::string FormatShortest(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Walks the pattern once, stopping at the first error and discarding the partial output. "{{{0}}}"
// with argument x yields "{x}": a literal brace, the placeholder, a literal brace.
std::string FormatComposite(std::string_view pattern, std::span<const std::string> args, bool* ok) {
    std::string out;
    out.reserve(pattern.size() + 16);
    bool valid = true;
    for (std::size_t i = 0; i < pattern.size() && valid;) {
        const char c = pattern[i];
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        if (c == '}') {
            // A closing brace met here belongs to no placeholder, so it must be doubled.
            valid = doubled;
            out.push_back('}');
            i += 2;
        } else if (c != '{') {
            out.push_back(c);
            ++i;
        } else if (doubled) {
            out.push_back('{');
            i += 2;
        } else {
            const std::size_t close = pattern.find('}', i + 1);
            // An unclosed placeholder becomes an empty index, which the check below rejects.
            const std::string_view index =
                close == std::string_view::npos ? std::string_view{} : pattern.substr(i + 1, close - i - 1);
            std::size_t n = 0;
            const auto res = std::from_chars(index.data(), index.data() + index.size(), n);
            // The index must be plain digits up to the closing brace, so "{0:00}", "{-1}" and "{
            // 0}" all fail.
            valid = !index.empty() && index.front() != '+' && res.ec == std::errc() &&
                    res.ptr == index.data() + index.size() && n < args.size();
            if (valid) out += args[n];
            // With no closing brace this wraps round to 0, but valid is already false and the loop
            // ends.
            i = close + 1;
        }
    }
    if (ok) *ok = valid;
    return valid ? out : std::string(pattern);
}

std::string FormatComposite(std::string_view pattern, std::initializer_list<std::string> args, bool* ok) {
    // The list's backing array outlives this call, so the span can view it without copying the
    // strings.
    return FormatComposite(pattern, std::span<const std::string>(args.begin(), args.size()), ok);
}

bool ParseFloat(std::string_view text, float& value) {
    return ParseWhole(text, value);
}
bool ParseFloat(std::string_view text, double& value) {
    return ParseWhole(text, value);
}
// The range is that of the output type: "3000000000" fails here but parses as long long.
bool ParseInt(std::string_view text, int& value) {
    return ParseWhole(text, value);
}
bool ParseInt(std::string_view text, long long& value) {
    return ParseWhole(text, value);
}

// Bytes outside A-Z pass through unchanged, including those of multi-byte UTF-8 characters.
char ToLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Folding never changes the length, so unequal sizes settle the answer and equal ones keep
    // b[i] in range.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
    return true;
}

}  // namespace engine
