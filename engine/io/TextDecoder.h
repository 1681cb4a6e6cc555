#pragma once
// Turns the raw bytes of a text file into UTF-8, honouring a byte-order mark: a UTF-8 mark is dropped,
// UTF-16 and UTF-32 text (either byte order) is converted. Text without a mark is taken as UTF-8 as it
// stands. Every file reader of the engine passes its bytes through here, so callers only ever see UTF-8.

#include <string>

namespace engine {

class TextDecoder {
public:
    // Malformed UTF-16/UTF-32 (lone surrogates, values past U+10FFFF, a cut-off last unit) becomes
    // U+FFFD, so a damaged file still reads and fails later with a readable parse error.
    static std::string ToUtf8(std::string bytes);

    // A value that is not a Unicode scalar value is written as U+FFFD.
    static void AppendUtf8(std::string& out, char32_t codePoint);
};

}  // namespace engine
