#pragma once
// JSON text in and out for the engine's data files. Parsing never throws: malformed text comes back as an
// error value "line L column C: what went wrong". Writing is compact (indent -1) or indented, keeps the
// keys in insertion order (ordered_json), prints numbers in their shortest form and never throws either
// (bad UTF-8 in a string is replaced; see JsonWriter).

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

using ordered_json = nlohmann::ordered_json;

class JsonText {
public:
    // The whole text must be one JSON value (white space around it allowed, a UTF-8 byte-order mark
    // skipped). On failure `error`, when given, receives the position and the reason.
    static std::optional<ordered_json> Parse(std::string_view text, std::string* error = nullptr);

    static std::string Dump(const ordered_json& value, int indent = -1);
};

}  // namespace engine
