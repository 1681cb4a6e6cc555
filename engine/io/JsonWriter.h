#pragma once
// Writes a JSON document as text (used by JsonText::Dump). Numbers go through std::to_chars, which
// gives the shortest text that reads back to the same double; the library's own printer sometimes
// writes seventeen digits where eight would do (0.6077958999999999 for the float 0.6077959).
// Integral floating values keep a ".0" (2.0, 0.0) unless the scientific form is shorter; NaN and infinities
// are written as null; strings are escaped as JSON requires and bytes that are not UTF-8 become U+FFFD.

#include "engine/io/JsonText.h"

#include <string>
#include <string_view>

namespace engine {

class JsonWriter {
public:
    // Compact when indent is negative, else each level indented by that many spaces.
    explicit JsonWriter(int indent) : indent_(indent) {}

    std::string Write(const ordered_json& value);

    static void AppendNumber(std::string& out, double value);
    static void AppendString(std::string& out, std::string_view text);

private:
    void Append(const ordered_json& value, int depth);
    void NewLine(int depth);

    int indent_;
    std::string out_;
};

}  // namespace engine
