/*
 * Picks a decoder from the first bytes of a text and rebuilds marked UTF-16 or UTF-32 content as
 * UTF-8, one code point at a time. ToUtf8 tests the marks and passes the offset just past the mark
 * to a decoding loop. Both loops assemble their units with Unit and write through AppendUtf8,
 * which makes the final check on what counts as a valid code point. Input without a mark comes
 * back unchanged and unchecked.
 */
#include "engine/io/TextDecoder.h"

#include <cstddef>
#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool StartsWith(const std::string& bytes, std::initializer_list<unsigned char> mark) {
    if (bytes.size() < mark.size()) return false;
    std::size_t i = 0;
    for (unsigned char b : mark) {
        if (static_cast<unsigned char>(bytes[i++]) != b) return false;
    }
    return true;
}

// Builds the number from its most significant byte down, so little-endian input is walked
// backwards: bytes 3D D8 give 0xD83D. The cast stops bytes from 0x80 up from sign-extending over
// the higher bits. The caller must make sure that at + width stays within the string.
std::uint32_t Unit(const std::string& bytes, std::size_t at, std::size_t width, bool bigEndian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t index = bigEndian ? at + i : at + width - 1 - i;
        value = (value << 8) | static_cast<unsigned char>(bytes[index]);
    }
    return value;
}

bool IsHighSurrogate(std::uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(std::uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

std::string DecodeUtf16(const std::string& bytes, std::size_t start, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = start;
    while (at + 2 <= bytes.size()) {
        const std::uint32_t unit = Unit(bytes, at, 2, bigEndian);
        at += 2;
        // The second unit is consumed only when it really is a low surrogate. Otherwise only the
        // high one is replaced, and the next unit is decoded on its own.
        if (IsHighSurrogate(unit) && at + 2 <= bytes.size() &&
            IsLowSurrogate(Unit(bytes, at, 2, bigEndian))) {
            const std::uint32_t low = Unit(bytes, at, 2, bigEndian);
            at += 2;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            TextDecoder::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            TextDecoder::AppendUtf8(out, kReplacement);
        } else {
            TextDecoder::AppendUtf8(out, unit);
        }
    }
    // An odd byte count leaves one byte that cannot form a unit.
    if (at != bytes.size()) TextDecoder::AppendUtf8(out, kReplacement);
    return out;
}

std::string DecodeUtf32(const std::string& bytes, std::size_t start, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = start;
    for (; at + 4 <= bytes.size(); at += 4) {
        const std::uint32_t unit = Unit(bytes, at, 4, bigEndian);
        const bool valid = unit <= 0x10FFFF && !IsHighSurrogate(unit) && !IsLowSurrogate(unit);
        TextDecoder::AppendUtf8(out, valid ? unit : kReplacement);
    }
    if (at != bytes.size()) TextDecoder::AppendUtf8(out, kReplacement);
    return out;
}

}  // namespace

std::string TextDecoder::ToUtf8(std::string bytes) {
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        bytes.erase(0, 3);
        return bytes;
    }
    // The UTF-32 LE mark begins with the UTF-16 LE one, so it is tested first.
    if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) return DecodeUtf32(bytes, 4, false);
    if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) return DecodeUtf32(bytes, 4, true);
    if (StartsWith(bytes, {0xFF, 0xFE})) return DecodeUtf16(bytes, 2, false);
    if (StartsWith(bytes, {0xFE, 0xFF})) return DecodeUtf16(bytes, 2, true);
    return bytes;
}

void TextDecoder::AppendUtf8(std::string& out, char32_t codePoint) {
    auto c = static_cast<std::uint32_t>(codePoint);
    // Runs before the length is chosen, so a replaced value takes the three-byte branch.
    if (c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC, for example, splits into 2, 2 and 0x2C, giving E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace engine
