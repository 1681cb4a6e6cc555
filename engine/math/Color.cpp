/*
 * Converts colours to bytes and to text, and parses hex text back. Both hex writers go through
 * ToColor32, so they share its clamping and rounding, while the stream operator prints the
 * unclamped floats. Parsing collects bytes and widens them through Color32.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <ostream>

#include "engine/math/TextFormat.h"

namespace engine {

namespace {

std::uint8_t ToByte(float v) {
    // Tested first because lround has no defined result for NaN.
    if (std::isnan(v)) return 0;
    // 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

void AppendHexByte(std::string& out, std::uint8_t v) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[v >> 4]);
    out.push_back(kDigits[v & 15]);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color32 Color::ToColor32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

std::string Color::ToHtmlRGB(const Color& c) {
    const Color32 b = c.ToColor32();
    std::string out;
    out.reserve(6);
    AppendHexByte(out, b.r);
    AppendHexByte(out, b.g);
    AppendHexByte(out, b.b);
    return out;
}

std::string Color::ToHtmlRGBA(const Color& c) {
    std::string out = ToHtmlRGB(c);
    AppendHexByte(out, c.ToColor32().a);
    return out;
}

bool Color::TryParseHtml(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha starts at 255, so six digits give an opaque colour.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexValue(text[i]);
        const int lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // "8F" gives 8 * 16 + 15 = 143.
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Assigned only once every digit has passed, which keeps out unchanged on failure.
    out = Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << FormatShortest(c.r) << ", " << FormatShortest(c.g) << ", " << FormatShortest(c.b)
              << ", " << FormatShortest(c.a) << ')';
}

}  // namespace engine
