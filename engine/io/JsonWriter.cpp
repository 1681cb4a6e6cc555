/*
 * Turns an ordered_json tree into JSON text. Write empties the buffer out_, walks the tree through
 * the recursive Append and hands the buffer to the caller. Append chooses the form by value type,
 * takes line breaks from NewLine, and leaves floating-point numbers and strings to AppendNumber
 * and AppendString. Those two are static and add to whatever string they are given, so they also
 * work without a writer. An instance has a single buffer, so it can serve only one Write at a
 * time.
 */
#include "engine/io/JsonWriter.h"

#include "engine/io/TextDecoder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/math/StdCompat.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char byte) {
    // Continuation bytes have 10 as their top two bits, so the mask leaves 0x80 for exactly 0x80
    // to 0xBF.
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) return 1;
    // The range starts at 0xC2 because 0xC0 and 0xC1 could only begin overlong forms of ASCII
    // characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // Has to come before the second byte is read. A sequence cut off by the end of the text counts
    // as malformed: with only E2 82 left, length is 3 but two bytes remain, so the result is 0.
    if (at + length > text.size()) return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < low || second > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
    }
    return length;
}

}  // namespace

std::string JsonWriter::Write(const ordered_json& value) {
    // Write moves out_ away at the end, which leaves its content unspecified; clearing it here
    // lets the same writer be used again.
    out_.clear();
    Append(value, 0);
    return std::move(out_);
}

void JsonWriter::AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    // Without a format, to_chars picks the shorter of the fixed and scientific forms, and fixed on
    // a tie. A result with neither '.' nor 'e' is therefore a bare integer such as "2".
    const auto written = std::to_chars(text, text + sizeof text, value);
    const std::string_view number(text, static_cast<std::size_t>(written.ptr - text));
    if (number.find_first_of(".e") != std::string_view::npos) {
        out += number;
        return;
    }
    // An integral value keeps a ".0" so that it reads as floating-point (2.0, 0.0), unless the
    // scientific form is shorter even so (1.0012064e+12 rather than 1001206400000.0).
    char scientific[32];
    const auto written2 =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    const auto scientificLength = static_cast<std::size_t>(written2.ptr - scientific);
    // The 2 stands for the ".0" that the plain form would still need. 100.0 gives "100" and
    // "1e+02": 5 is not below 3 + 2, so "100.0" is written. 1000.0 gives "1000" and "1e+03": 5 is
    // below 4 + 2, so the scientific form wins.
    if (scientificLength < number.size() + 2) {
        out.append(scientific, scientificLength);
    } else {
        out += number;
        out += ".0";
    }
}

void JsonWriter::AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            const std::size_t length = Utf8Length(text, at);
            if (length == 0) {
                // Only one byte is skipped, so decoding picks up again at the very next byte. A
                // cut-off E2 82 yields two replacement characters, and a valid character after a
                // stray byte is kept.
                TextDecoder::AppendUtf8(out, 0xFFFD);
                ++at;
            } else {
                out.append(text, at, length);
                at += length;
            }
            continue;
        }
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    out += static_cast<char>(byte);
                }
        }
        ++at;
    }
    out += '"';
}

void JsonWriter::NewLine(int depth) {
    // Compact output has no line breaks, so callers need not test for it. Otherwise depth 2 with
    // indent 4 starts the new line with 8 spaces.
    if (indent_ < 0) return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(indent_) * static_cast<std::size_t>(depth), ' ');
}

void JsonWriter::Append(const ordered_json& value, int depth) {
    switch (value.type()) {
        case ordered_json::value_t::null:
        case ordered_json::value_t::discarded:
            out_ += "null";
            break;
        case ordered_json::value_t::boolean:
            out_ += value.get<bool>() ? "true" : "false";
            break;
        case ordered_json::value_t::number_integer:
        case ordered_json::value_t::number_unsigned: {
            // Both 64-bit types need at most 20 characters, sign included, so to_chars cannot run
            // out of room. Unsigned values are read as such because those above the signed maximum
            // would otherwise come out negative.
            char text[24];
            const auto written = value.is_number_unsigned()
                                     ? std::to_chars(text, text + sizeof text, value.get<std::uint64_t>())
                                     : std::to_chars(text, text + sizeof text, value.get<std::int64_t>());
            out_.append(text, written.ptr);
            break;
        }
        case ordered_json::value_t::number_float:
            AppendNumber(out_, value.get<double>());
            break;
        case ordered_json::value_t::string:
            AppendString(out_, value.get_ref<const std::string&>());
            break;
        case ordered_json::value_t::array: {
            out_ += '[';
            bool first = true;
            for (const ordered_json& item : value) {
                if (!first) out_ += ',';
                first = false;
                NewLine(depth + 1);
                Append(item, depth + 1);
            }
            // Skipped for an empty array, which stays "[]" even when indenting. Objects do the
            // same below.
            if (!first) NewLine(depth);
            out_ += ']';
            break;
        }
        case ordered_json::value_t::object: {
            out_ += '{';
            bool first = true;
            for (const auto& [key, item] : value.get_ref<const ordered_json::object_t&>()) {
                if (!first) out_ += ',';
                first = false;
                NewLine(depth + 1);
                AppendString(out_, key);
                out_ += indent_ < 0 ? ":" : ": ";
                Append(item, depth + 1);
            }
            if (!first) NewLine(depth);
            out_ += '}';
            break;
        }
        case ordered_json::value_t::binary:
            // Only built by code, never read from text: the library's own form is good enough.
            out_ += value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
            break;
    }
}

}  // namespace engine
