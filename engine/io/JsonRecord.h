#pragma once
// Plain records stored as JSON. A record lists its fields once, in order, in a static field table:
//
//     struct GunData {
//         int level = 0;
//         float damage = 1.5f;
//         std::vector<Part> parts;
//         static constexpr auto Fields() {
//             return engine::FieldTable(engine::Field("level", &GunData::level),
//                                       engine::Field("damage", &GunData::damage),
//                                       engine::Field("parts", &GunData::parts));
//         }
//     };
//     std::string text = engine::ToJson(gun);             // {"level":0,"damage":1.5,"parts":[]}
//     engine::JsonResult r = engine::FromJson(text, gun);   // r.ok, r.error
//
// Keys are written in table order. Reading starts from the record's current values (a new record's
// constructor defaults), sets the keys that are present and ignores keys the record does not have. A
// key of the wrong type, an integer that does not fit its field, a float past the float range or
// malformed text is an error value naming the place ("guns[3].level: expected a 32-bit integer"); on an
// error the record is left as it was. Nothing here throws.
//
// Field types: bool, the fixed-width integers, float, double, std::string, records, and std::vector,
// std::array and std::optional of any of these. Another module makes its own type storable by
// specialising engine::JsonCodec<T> with the two static functions Write and Read shown below.

#include "engine/io/JsonFields.h"
#include "engine/io/JsonNumber.h"
#include "engine/io/JsonPath.h"
#include "engine/io/JsonText.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// How one type is written and read. Read fills `value` from `json` and returns true, or sets `error`
// (through path.Error) and returns false.
template <class T>
struct JsonCodec {
    static_assert(sizeof(T) == 0,
                  "this type cannot be stored as JSON: give it a Fields() table or specialise JsonCodec");
};

namespace detail {

template <class T>
concept JsonInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

template <class T>
constexpr const char* IntegerExpectation() {
    constexpr bool u = std::is_unsigned_v<T>;
    switch (sizeof(T)) {
        case 1:
            return u ? "expected an 8-bit unsigned integer" : "expected an 8-bit integer";
        case 2:
            return u ? "expected a 16-bit unsigned integer" : "expected a 16-bit integer";
        case 4:
            return u ? "expected a 32-bit unsigned integer" : "expected a 32-bit integer";
        default:
            return u ? "expected a 64-bit unsigned integer" : "expected a 64-bit integer";
    }
}

template <class Tuple>
constexpr bool HasUniqueNames(const Tuple& fields) {
    return std::apply(
        [](const auto&... field) {
            const std::array<std::string_view, sizeof...(field)> names{field.name...};
            for (std::size_t i = 0; i < names.size(); ++i) {
                for (std::size_t j = i + 1; j < names.size(); ++j) {
                    if (names[i] == names[j]) return false;
                }
            }
            return true;
        },
        fields);
}

inline bool Fail(std::string& error, const JsonPath& path, std::string_view what) {
    error = path.Error(what);
    return false;
}

template <class Field>
struct FieldMember;
template <class Owner, class T>
struct FieldMember<JsonField<Owner, T>> {
    using type = T;
};

}  // namespace detail

template <>
struct JsonCodec<bool> {
    static ordered_json Write(bool value) { return value; }
    static bool Read(const ordered_json& json, bool& value, const JsonPath& path, std::string& error) {
        if (!json.is_boolean()) return detail::Fail(error, path, "expected a boolean");
        value = json.get<bool>();
        return true;
    }
};

template <detail::JsonInteger T>
struct JsonCodec<T> {
    static ordered_json Write(T value) { return value; }
    static bool Read(const ordered_json& json, T& value, const JsonPath& path, std::string& error) {
        if (json.is_number_unsigned()) {
            const auto number = json.get<ordered_json::number_unsigned_t>();
            if (std::in_range<T>(number)) {
                value = static_cast<T>(number);
                return true;
            }
        } else if (json.is_number_integer()) {
            const auto number = json.get<ordered_json::number_integer_t>();
            if (std::in_range<T>(number)) {
                value = static_cast<T>(number);
                return true;
            }
        }
        return detail::Fail(error, path, detail::IntegerExpectation<T>());
    }
};

// A NaN or infinity is written as null (JSON has no other form for it), and null reads as "keep the
// current value", so one bad number costs that field rather than the whole record.
template <>
struct JsonCodec<float> {
    static ordered_json Write(float value) { return JsonNumber::FromFloat(value); }
    static bool Read(const ordered_json& json, float& value, const JsonPath& path, std::string& error) {
        if (json.is_null()) return true;
        if (!JsonNumber::ToFloat(json, value)) return detail::Fail(error, path, "expected a 32-bit float");
        return true;
    }
};

template <>
struct JsonCodec<double> {
    static ordered_json Write(double value) { return value; }  // non-finite values become null
    static bool Read(const ordered_json& json, double& value, const JsonPath& path, std::string& error) {
        if (json.is_null()) return true;
        if (!JsonNumber::ToDouble(json, value)) return detail::Fail(error, path, "expected a 64-bit float");
        return true;
    }
};

template <>
struct JsonCodec<std::string> {
    static ordered_json Write(const std::string& value) { return value; }
    static bool Read(const ordered_json& json, std::string& value, const JsonPath& path, std::string& error) {
        if (!json.is_string()) return detail::Fail(error, path, "expected a string");
        value = json.get_ref<const std::string&>();
        return true;
    }
};

// A missing key keeps the current value; null clears it.
template <class T>
struct JsonCodec<std::optional<T>> {
    static ordered_json Write(const std::optional<T>& value) {
        return value ? JsonCodec<T>::Write(*value) : ordered_json(nullptr);
    }
    static bool Read(const ordered_json& json, std::optional<T>& value, const JsonPath& path,
                     std::string& error) {
        if (json.is_null()) {
            value.reset();
            return true;
        }
        if (!value) value.emplace();
        return JsonCodec<T>::Read(json, *value, path, error);
    }
};

// The stored array replaces the vector; its elements start from a new T's defaults.
template <class T>
struct JsonCodec<std::vector<T>> {
    static ordered_json Write(const std::vector<T>& value) {
        ordered_json json = ordered_json::array();
        json.get_ref<ordered_json::array_t&>().reserve(value.size());
        for (const auto& item : value) json.push_back(JsonCodec<T>::Write(item));
        return json;
    }
    static bool Read(const ordered_json& json, std::vector<T>& value, const JsonPath& path,
                     std::string& error) {
        if (!json.is_array()) return detail::Fail(error, path, "expected an array");
        std::vector<T> items;
        items.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            T item{};
            if (!JsonCodec<T>::Read(json[i], item, path.Index(i), error)) return false;
            items.push_back(std::move(item));
        }
        value = std::move(items);
        return true;
    }
};

// A fixed-size array must be stored with exactly its size, so no element is silently lost or made up.
template <class T, std::size_t N>
struct JsonCodec<std::array<T, N>> {
    static ordered_json Write(const std::array<T, N>& value) {
        ordered_json json = ordered_json::array();
        for (const auto& item : value) json.push_back(JsonCodec<T>::Write(item));
        return json;
    }
    static bool Read(const ordered_json& json, std::array<T, N>& value, const JsonPath& path,
                     std::string& error) {
        if (!json.is_array() || json.size() != N) {
            return detail::Fail(error, path, "expected an array of " + std::to_string(N) + " elements");
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (!JsonCodec<T>::Read(json[i], value[i], path.Index(i), error)) return false;
        }
        return true;
    }
};

template <JsonRecordType T>
struct JsonCodec<T> {
    static_assert(detail::HasUniqueNames(T::Fields()), "two fields of this record share a key");

    static ordered_json Write(const T& value) {
        ordered_json json = ordered_json::object();
        std::apply(
            [&](const auto&... field) {
                (json.emplace(std::string(field.name),
                              JsonCodec<MemberType<decltype(field)>>::Write(value.*field.member)),
                 ...);
            },
            T::Fields());
        return json;
    }

    static bool Read(const ordered_json& json, T& value, const JsonPath& path, std::string& error) {
        if (!json.is_object()) return detail::Fail(error, path, "expected an object");
        return std::apply(
            [&](const auto&... field) { return (ReadField(json, value, field, path, error) && ...); },
            T::Fields());
    }

private:
    template <class Field>
    using MemberType = typename detail::FieldMember<std::remove_cvref_t<Field>>::type;

    template <class Field>
    static bool ReadField(const ordered_json& json, T& value, const Field& field, const JsonPath& path,
                          std::string& error) {
        const auto found = json.find(field.name);
        if (found == json.end()) return true;
        return JsonCodec<MemberType<Field>>::Read(*found, value.*field.member, path.Key(field.name), error);
    }
};

template <class T>
ordered_json ToJsonValue(const T& value) {
    return JsonCodec<T>::Write(value);
}

// `path` names where `json` sits, for the error text ("" at the top of a document).
template <class T>
JsonResult FromJsonValue(const ordered_json& json, T& value, std::string_view path = {}) {
    T read = value;
    JsonResult result;
    result.ok = JsonCodec<T>::Read(json, read, JsonPath(path), result.error);
    if (result.ok) value = std::move(read);
    return result;
}

namespace detail {

template <class T>
void ReadKeepingGood(const ordered_json& json, T& value, const JsonPath& path,
                     std::vector<std::string>& errors) {
    if constexpr (JsonRecordType<T>) {
        if (!json.is_object()) {
            errors.push_back(path.Error("expected an object"));
            return;
        }
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        const auto found = json.find(field.name);
                        if (found != json.end()) {
                            ReadKeepingGood(*found, value.*field.member, path.Key(field.name), errors);
                        }
                    }(),
                    ...);
            },
            T::Fields());
    } else {
        T read = value;
        std::string error;
        if (JsonCodec<T>::Read(json, read, path, error)) {
            value = std::move(read);
        } else {
            errors.push_back(std::move(error));
        }
    }
}

}  // namespace detail

// Like FromJsonValue, but a field that does not fit keeps its current value while every other field is
// read; each such field adds one error text to `errors`. Records are read field by field down to the
// values that are not records (a list is one value: good or kept as a whole).
template <class T>
void FromJsonValueKeepingGood(const ordered_json& json, T& value, std::vector<std::string>& errors) {
    detail::ReadKeepingGood(json, value, JsonPath(), errors);
}

// Compact when indent is negative, else indented by that many spaces.
template <class T>
std::string ToJson(const T& value, int indent = -1) {
    return JsonText::Dump(ToJsonValue(value), indent);
}

template <class T>
JsonResult FromJson(std::string_view text, T& value) {
    JsonResult result;
    const std::optional<ordered_json> json = JsonText::Parse(text, &result.error);
    if (!json) return result;
    return FromJsonValue(*json, value);
}

// Lists are stored wrapped in an object, {"Items":[...]}, so the top of every file is an object.
inline constexpr std::string_view kJsonListKey = "Items";

template <class T>
std::string ToJsonList(const std::vector<T>& items, int indent = -1) {
    ordered_json json = ordered_json::object();
    json.emplace(std::string(kJsonListKey), ToJsonValue(items));
    return JsonText::Dump(json, indent);
}

// Without an "Items" key the list is left as it was.
template <class T>
JsonResult FromJsonList(std::string_view text, std::vector<T>& items) {
    JsonResult result;
    const std::optional<ordered_json> json = JsonText::Parse(text, &result.error);
    if (!json) return result;
    if (!json->is_object()) {
        result.error = JsonPath().Error("expected an object");
        return result;
    }
    const auto found = json->find(kJsonListKey);
    if (found == json->end()) {
        result.ok = true;
        return result;
    }
    return FromJsonValue(*found, items, kJsonListKey);
}

}  // namespace engine
