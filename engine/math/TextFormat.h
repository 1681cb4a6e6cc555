#pragma once
// Culture-invariant number text for labels, logs and data files. Nothing here reads the C or
// C++ locale: the decimal point is always '.', the minus sign '-', and there are no group
// separators. Rounding is half away from zero, applied to the shortest decimal text that
// reads back to the given value, so FormatFixed(0.345f, 2) is "0.35" even though the
// nearest float is slightly below 0.345. NaN and infinities print as "NaN", "Infinity" and
// "-Infinity". A result that rounds to zero never carries a minus sign.

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Decimal digits with a leading '-' for negatives: -250 -> "-250".
std::string FormatInt(long long value);

// Exactly `decimals` digits after the point ("0.00" style): (0.345, 2) -> "0.35".
// decimals is clamped to [0, 99].
std::string FormatFixed(double value, int decimals);
std::string FormatFixed(float value, int decimals);
template <std::integral T>
std::string FormatFixed(T value, int decimals) {
    return FormatFixed(static_cast<double>(value), decimals);
}

// Rounded to an integer and zero-padded to at least minDigits digits ("00" style):
// 5 -> "05", 14.4 -> "14", -3 -> "-03".
std::string FormatPadded(double value, int minDigits);
std::string FormatPadded(float value, int minDigits);
template <std::integral T>
std::string FormatPadded(T value, int minDigits) {
    return FormatPadded(static_cast<double>(value), minDigits);
}

// Rounded to an integer, no decimals: 40.5 -> "41".
std::string FormatNoDecimals(double value);
std::string FormatNoDecimals(float value);
template <std::integral T>
std::string FormatNoDecimals(T value) {
    return FormatInt(static_cast<long long>(value));
}

// The shortest text that reads back to the same float: 11 -> "11", 0.5 -> "0.5",
// 0.1f -> "0.1". Very large or small magnitudes use an exponent ("1e+20").
std::string FormatShortest(float value);

// Replaces "{0}", "{1}", ... with args; "{{" and "}}" stand for literal braces. A placeholder
// index out of range or a malformed brace returns the pattern unchanged and sets *ok to false.
std::string FormatComposite(std::string_view pattern, std::span<const std::string> args, bool* ok = nullptr);
std::string FormatComposite(std::string_view pattern, std::initializer_list<std::string> args,
                            bool* ok = nullptr);

// Whole-text parses that ignore surrounding ASCII whitespace and accept a leading '+'.
// They return false (and leave value untouched) for empty, malformed or out-of-range text.
// Floats accept decimal and exponent forms and the texts written above for NaN/infinity.
bool ParseFloat(std::string_view text, float& value);
bool ParseFloat(std::string_view text, double& value);
bool ParseInt(std::string_view text, int& value);
bool ParseInt(std::string_view text, long long& value);

// ASCII-only case folding for names in data (key names, markup tags): independent of the C locale.
char ToLowerAscii(char c);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine
