#pragma once
// Strict reading of hand-written content documents: every field is checked for its type and range, and
// the first fault is kept as "<key path>: <reason>" (the path names the document's own keys, such as
// "stops[2].zombies[0].ZombieHealth"). Unknown keys are faults too, except keys starting with "_", which
// are comments. Each call returns false once a fault is kept, so a reader can chain its fields with &&.
//
//   std::string error;
//   engine::ContentFields read(error);
//   float health = 100;
//   if (!read.Object(json, path, {"health"}) || !read.Float(json, "health", path, health, 0)) ...

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "engine/io/JsonPath.h"
#include "engine/io/JsonText.h"

namespace engine {

class ContentFields {
public:
    using Keys = std::initializer_list<std::string_view>;
    static constexpr float kLowest = -std::numeric_limits<float>::max();
    static constexpr float kHighest = std::numeric_limits<float>::max();

    explicit ContentFields(std::string& error) : error_(error) {}

    // Keeps "<path>: <what>" as the fault; always false.
    bool Fail(const JsonPath& path, std::string_view what);

    // The value is an object whose keys are all known (or comments).
    bool Object(const ordered_json& json, const JsonPath& path, Keys known);
    // The member, or null when it is absent.
    static const ordered_json* Find(const ordered_json& json, std::string_view key);
    // A member that must be there; a fault names it as missing.
    const ordered_json* Require(const ordered_json& json, std::string_view key, const JsonPath& path);

    // Optional members keep `out` when absent; `required` makes absence a fault.
    bool Float(const ordered_json& json, std::string_view key, const JsonPath& path, float& out,
               float low = kLowest, float high = kHighest, bool required = false);
    bool Int(const ordered_json& json, std::string_view key, const JsonPath& path, int32_t& out,
             int32_t low = std::numeric_limits<int32_t>::min(),
             int32_t high = std::numeric_limits<int32_t>::max(), bool required = false);
    bool Bool(const ordered_json& json, std::string_view key, const JsonPath& path, bool& out);
    bool String(const ordered_json& json, std::string_view key, const JsonPath& path, std::string& out,
                bool required = false);
    // An array of exactly `count` numbers, such as a position [x, y, z] or a colour [r, g, b].
    bool Floats(const ordered_json& json, std::string_view key, const JsonPath& path, float* out, int count,
                bool required = false);
    // An array (possibly empty); null `out` when absent and not required.
    bool Array(const ordered_json& json, std::string_view key, const JsonPath& path, const ordered_json*& out,
               bool required = false);

private:
    std::string& error_;
};

}  // namespace engine
