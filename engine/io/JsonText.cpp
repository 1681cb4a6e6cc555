#include "engine/io/JsonText.h"

#include "engine/io/JsonWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Builds the document from parser events. The library's own tree builder reports an error without its
// position for some failures (a number too large for a double), so the events are handled here, where
// every failure arrives with its byte position.
class TreeBuilder final : public nlohmann::json_sax<ordered_json> {
public:
    ordered_json root;
    std::size_t errorPosition = 0;
    std::string errorText;

    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t& value) override { return Add(ordered_json::binary(std::move(value))); }

    bool start_object(std::size_t) override {
        open_.push_back({Place(ordered_json::object()), nullptr});
        return true;
    }
    bool key(string_t& key) override {
        // A repeated key keeps its first place and takes the last value, as the library's own parser does.
        // The library's object looks keys up one by one; a large object gets a hash index while it is
        // built, so building stays linear in the number of keys.
        Open& open = open_.back();
        ordered_json::object_t::Container& object = open.value->get_ref<ordered_json::object_t&>();
        if (open.index == nullptr && object.size() >= kIndexFrom) {
            open.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            open.index->reserve(object.size() * 2);
            for (std::size_t i = 0; i < object.size(); ++i) open.index->emplace(object[i].first, i);
        }
        if (open.index != nullptr) {
            const auto [found, added] = open.index->try_emplace(key, object.size());
            if (!added) {
                slot_ = &object[found->second].second;
                return true;
            }
        } else {
            for (auto& [name, value] : object) {
                if (name == key) {
                    slot_ = &value;
                    return true;
                }
            }
        }
        // The underlying vector's emplace_back: the object's own emplace would search the keys again.
        object.emplace_back(std::move(key), nullptr);
        slot_ = &object.back().second;
        return true;
    }
    bool end_object() override {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        open_.push_back({Place(ordered_json::array()), nullptr});
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const ordered_json::exception& ex) override {
        errorPosition = position;
        errorText = ex.what();
        return false;
    }

private:
    bool Add(ordered_json value) {
        Place(std::move(value));
        return true;
    }

    // Containers only grow at their end and an open container gets no siblings until it is closed, so
    // the pointers kept in open_ stay valid.
    ordered_json* Place(ordered_json value) {
        if (open_.empty()) {
            root = std::move(value);
            return &root;
        }
        ordered_json& parent = *open_.back().value;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }

    static constexpr std::size_t kIndexFrom = 16;

    struct Open {
        ordered_json* value;
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;  // keys to places, when large
    };

    std::vector<Open> open_;
    ordered_json* slot_ = nullptr;
};

// The library's text is "[json.exception.parse_error.101] parse error at line 1, column 4: reason" or
// "[json.exception.out_of_range.406] reason"; the position is given separately, so keep the reason.
std::string Reason(const std::string& what) {
    std::string_view text = what;
    if (text.starts_with('[')) {
        const std::size_t end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    if (text.starts_with("parse error")) {
        const std::size_t colon = text.find(": ");
        if (colon != std::string_view::npos) text.remove_prefix(colon + 2);
    }
    return std::string(text);
}

std::string Hex(std::string_view bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        char one[8];
        std::snprintf(one, sizeof one, "%s0x%02X", text.empty() ? "" : " ", byte);
        text += one;
    }
    return text;
}

// The library names some bytes by what they ended ("unexpected end of input" for a NUL byte, "invalid
// BOM" for a damaged mark): say what was found instead.
std::string Explained(std::string_view text, std::size_t consumed, std::string reason) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        return "found a UTF-16 byte-order mark (" + Hex(text.substr(0, 2)) +
               ") in text that should be UTF-8 JSON";
    }
    if (text.starts_with("\xEF") && !text.starts_with("\xEF\xBB\xBF") && consumed < 3) {
        return "found the bytes " + Hex(text.substr(0, 3)) +
               " where a UTF-8 byte-order mark (0xEF 0xBB 0xBF) or JSON text should be";
    }
    if (consumed < text.size() && text[consumed] == '\0') {
        return "found a NUL byte (0x00), which JSON text cannot hold";
    }
    return reason;
}

// `position` counts the characters read, the failing one included (one past the end at end of input).
std::string Located(std::string_view text, std::size_t position, const std::string& reason) {
    const std::size_t consumed = std::min(position > 0 ? position - 1 : 0, text.size());
    const std::string_view before = text.substr(0, consumed);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    const std::size_t column = consumed - lineStart + 1;
    return "line " + std::to_string(line) + " column " + std::to_string(column) + ": " +
           Explained(text, consumed, reason);
}

}  // namespace

std::optional<ordered_json> JsonText::Parse(std::string_view text, std::string* error) {
    TreeBuilder builder;
    try {
        if (ordered_json::sax_parse(text, &builder)) return std::move(builder.root);
    } catch (const ordered_json::exception& ex) {
        // Not expected with an event handler that reports failures itself; kept so nothing escapes.
        builder.errorText = ex.what();
    }
    if (error != nullptr) *error = Located(text, builder.errorPosition, Reason(builder.errorText));
    return std::nullopt;
}

std::string JsonText::Dump(const ordered_json& value, int indent) {
    return JsonWriter(indent).Write(value);
}

}  // namespace engine
