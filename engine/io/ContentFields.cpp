/*
 * Reads single members out of a parsed JSON object. The typed readers look a member up with Find,
 * decide what absence means, test the value and then store it; faults go through Fail, which sets
 * the caller's string and gives back false. A later fault overwrites that string, so the caller
 * has to stop at the first false to keep the first one.
 */
#include "engine/io/ContentFields.h"

#include <algorithm>
#include <cmath>

#include "engine/io/JsonNumber.h"
#include "engine/math/StdCompat.h"

namespace engine {
namespace {

std::string NumberText(double value) {
    // The shortest form of a double needs at most 24 characters. to_chars adds no terminating
    // zero, so the text is cut at result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A bound equal to the type's own limit is left out: low 0 with the default high reads "a number
// of 0 or more", while 1 and 10 give "a number from 1 to 10".
std::string RangeText(double low, double high, double lowest, double highest) {
    if (high == highest) return "a number of " + NumberText(low) + " or more";
    if (low == lowest) return "a number of " + NumberText(high) + " or less";
    return "a number from " + NumberText(low) + " to " + NumberText(high);
}

}  // namespace

bool ContentFields::Fail(const JsonPath& path, std::string_view what) {
    error_ = path.Error(what);
    return false;
}

bool ContentFields::Object(const ordered_json& json, const JsonPath& path, Keys known) {
    if (!json.is_object()) return Fail(path, "expected an object");
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '_') continue;
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        std::string list;
        for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        return Fail(path.Key(key), "unknown key (expected one of: " + list + ")");
    }
    return true;
}

// A value that is not an object counts as having no members. A member holding JSON null is found,
// so the readers refuse it by type. The pointer leads into the document and must not outlive it.
const ordered_json* ContentFields::Find(const ordered_json& json, std::string_view key) {
    if (!json.is_object()) return nullptr;
    auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

const ordered_json* ContentFields::Require(const ordered_json& json, std::string_view key,
                                           const JsonPath& path) {
    const ordered_json* v = Find(json, key);
    if (!v) Fail(path.Key(key), "missing");
    return v;
}

bool ContentFields::Float(const ordered_json& json, std::string_view key, const JsonPath& path, float& out,
                          float low, float high, bool required) {
    const ordered_json* v = Find(json, key);
    if (!v) return required ? Fail(path.Key(key), "missing") : true;
    float f = 0.0f;
    if (!v->is_number() || !JsonNumber::ToFloat(*v, f) || !std::isfinite(f))
        return Fail(path.Key(key), "expected a number");
    if (f < low || f > high)
        return Fail(path.Key(key), "expected " + RangeText(low, high, kLowest, kHighest));
    // Stored only after the checks, so a fault leaves the caller's default in place.
    out = f;
    return true;
}

bool ContentFields::Int(const ordered_json& json, std::string_view key, const JsonPath& path, int32_t& out,
                        int32_t low, int32_t high, bool required) {
    const ordered_json* v = Find(json, key);
    if (!v) return required ? Fail(path.Key(key), "missing") : true;
    // A number written with a fraction, even 5.0, is held as floating point and refused here.
    if (!v->is_number_integer()) return Fail(path.Key(key), "expected a whole number");
    // An unsigned value can exceed long long, and reading it as signed would turn it negative. It
    // is compared with high in its own type: 3000000000 is over 2147483647 and refused.
    const bool isUnsigned = v->is_number_unsigned();
    const long long value = isUnsigned ? 0 : v->get<long long>();
    if ((isUnsigned && v->get<unsigned long long>() > static_cast<unsigned long long>(high)) ||
        (!isUnsigned && (value < low || value > high)))
        return Fail(path.Key(key), "expected " + RangeText(low, high, std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max()));
    out = isUnsigned ? static_cast<int32_t>(v->get<unsigned long long>()) : static_cast<int32_t>(value);
    return true;
}

bool ContentFields::Bool(const ordered_json& json, std::string_view key, const JsonPath& path, bool& out) {
    const ordered_json* v = Find(json, key);
    if (!v) return true;
    if (!v->is_boolean()) return Fail(path.Key(key), "expected true or false");
    out = v->get<bool>();
    return true;
}

bool ContentFields::String(const ordered_json& json, std::string_view key, const JsonPath& path,
                           std::string& out, bool required) {
    const ordered_json* v = Find(json, key);
    if (!v) return required ? Fail(path.Key(key), "missing") : true;
    // An empty text is a fault even for an optional member; to keep the default, the key must be
    // left out.
    if (!v->is_string() || v->get_ref<const std::string&>().empty())
        return Fail(path.Key(key), "expected a text that is not empty");
    out = v->get<std::string>();
    return true;
}

bool ContentFields::Floats(const ordered_json& json, std::string_view key, const JsonPath& path, float* out,
                           int count, bool required) {
    const ordered_json* v = Find(json, key);
    if (!v) return required ? Fail(path.Key(key), "missing") : true;
    const std::string expected = "expected an array of " + std::to_string(count) + " numbers";
    if (!v->is_array() || v->size() != static_cast<size_t>(count)) return Fail(path.Key(key), expected);
    for (int i = 0; i < count; ++i) {
        float f = 0.0f;
        const ordered_json& item = (*v)[static_cast<size_t>(i)];
        if (!item.is_number() || !JsonNumber::ToFloat(item, f) || !std::isfinite(f))
            return Fail(path.Key(key), expected);
        // Items are stored as they pass: with [1, 2, "x"] the first two are already in out when
        // the third fails, so out is not to be used after false.
        out[i] = f;
    }
    return true;
}

bool ContentFields::Array(const ordered_json& json, std::string_view key, const JsonPath& path,
                          const ordered_json*& out, bool required) {
    // Unlike the other readers, this one sets out even when the member is absent, so no earlier
    // pointer survives.
    out = Find(json, key);
    if (!out) return required ? Fail(path.Key(key), "missing") : true;
    if (!out->is_array()) {
        out = nullptr;
        return Fail(path.Key(key), "expected an array");
    }
    return true;
}

}  // namespace engine
