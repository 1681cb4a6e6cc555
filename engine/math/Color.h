#pragma once
// An RGBA colour of floats (nominally 0..1, not clamped, so HDR values and arithmetic work),
// with the named colours the game uses and hex text in both directions. Equality is exact.
// A Color32 widens to a Color implicitly; narrowing to bytes is explicit and rounds each
// clamped channel to the nearest of 0..255 (half away from zero).

#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    Color32 ToColor32() const;
    explicit operator Color32() const { return ToColor32(); }

    static constexpr Color LerpUnclamped(const Color& p, const Color& q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
    static constexpr Color Lerp(const Color& p, const Color& q, float t) {
        return LerpUnclamped(p, q, Mathf::Clamp01(t));
    }

    // "RRGGBB" in upper-case hex; alpha is ignored. Pure red gives "FF0000".
    static std::string ToHtmlRGB(const Color& c);
    // "RRGGBBAA" in upper-case hex.
    static std::string ToHtmlRGBA(const Color& c);
    // Reads "#RRGGBB", "#RRGGBBAA", "RRGGBB" or "RRGGBBAA" (hex digits in either case); a
    // missing alpha is 1. Returns false and leaves `out` untouched for anything else.
    static bool TryParseHtml(std::string_view text, Color& out);

    static const Color white, black, red, green, blue, yellow, clear, grey, gray, cyan, magenta;
};

constexpr Color operator+(const Color& p, const Color& q) {
    return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
}
constexpr Color operator-(const Color& p, const Color& q) {
    return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a};
}
// Component-wise (tinting).
constexpr Color operator*(const Color& p, const Color& q) {
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}
constexpr Color operator*(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, const Color& c) {
    return c * s;
}
constexpr Color operator/(const Color& c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}
constexpr bool operator==(const Color& p, const Color& q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}
constexpr bool operator!=(const Color& p, const Color& q) {
    return !(p == q);
}

std::ostream& operator<<(std::ostream& os, const Color& c);

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// The game's standard yellow, slightly warm rather than pure (1, 1, 0).
inline constexpr Color Color::yellow{1.0f, 0.9215686f, 0.0156863f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};

}  // namespace engine
