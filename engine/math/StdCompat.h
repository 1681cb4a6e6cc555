#pragma once
// The few C++20 library pieces the engine uses that an older libc++ (13, the WebAssembly toolchain's)
// lacks: <coroutine> (it has only <experimental/coroutine>), std::bit_cast, and to_chars/from_chars for
// float and double. Include this instead of <coroutine>, <bit> or <charconv> where those are used; with
// a complete standard library it is exactly those headers and nothing else.
//
// The stand-ins keep the standard's contracts the engine relies on: to_chars without a precision writes
// the shortest text that reads back to the same value (fixed or scientific, whichever is shorter, as the
// standard picks), chars_format::scientific the shortest scientific form; from_chars reads the
// C locale's decimal and exponent forms (no leading spaces or '+', no hexadecimal), ending where the number
// ends.

#include <bit>
#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <experimental/coroutine>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) To
    bit_cast(const From& from)
noexcept {
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

namespace float_chars_detail {

template <class T>
T Parse(const char* text, char** end) {
    if constexpr (is_same_v<T, float>)
        return std::strtof(text, end);
    else
        return std::strtod(text, end);
}

// The shortest "%.*e" text of value that reads back to it, written into buffer; returns its length.
template <class T>
int ShortestScientific(T value, char* buffer, int size) {
    for (int precision = 0;; ++precision) {
        const int n = std::snprintf(buffer, size, "%.*e", precision, static_cast<double>(value));
        if (precision >= 17 || Parse<T>(buffer, nullptr) == value) return n;
    }
}

inline to_chars_result Copy(char* first, char* last, const char* text, int n) {
    if (n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(n));
    return {first + n, errc{}};
}

template <class T>
to_chars_result ToChars(char* first, char* last, T value, bool scientificOnly) {
    char scientific[64];
    const int n = ShortestScientific(value, scientific, sizeof scientific);
    if (scientificOnly || value != value || value - value != 0) return Copy(first, last, scientific, n);
    // The same digits in fixed form: the standard takes it unless the scientific form is shorter.
    const char* e = std::strchr(scientific, 'e');
    const int exponent = std::atoi(e + 1);
    int mantissaDigits = 0;
    for (const char* c = scientific; c != e; ++c) mantissaDigits += *c >= '0' && *c <= '9';
    const int decimals = mantissaDigits - 1 - exponent;
    char fixed[400];
    const int f =
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals > 0 ? decimals : 0, static_cast<double>(value));
    if (f > 0 && f <= n) return Copy(first, last, fixed, f);
    return Copy(first, last, scientific, n);
}

// The general form only (the engine reads no other): strtod also takes hexadecimal and leading spaces,
// which the standard's from_chars refuses.
template <class T>
from_chars_result FromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || *p == '+' || std::isspace(static_cast<unsigned char>(*p)) ||
        (last - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')))
        return {first, errc::invalid_argument};
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const T parsed = Parse<T>(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

}  // namespace float_chars_detail

inline to_chars_result to_chars(char* first, char* last, double value) {
    return float_chars_detail::ToChars(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return float_chars_detail::ToChars(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
    return float_chars_detail::ToChars(first, last, value, fmt == chars_format::scientific);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
    return float_chars_detail::ToChars(first, last, value, fmt == chars_format::scientific);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return float_chars_detail::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return float_chars_detail::FromChars(first, last, value);
}

}  // namespace std

#else
#include <coroutine>
#endif
