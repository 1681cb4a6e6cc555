#pragma once
// The declaring half of JSON records: a record's field table (Field, FieldTable) and the result of a read
// (JsonResult). Headers that declare records include only this, so they stay free of the JSON library;
// the sources that read and write them include engine/io/JsonRecord.h (see there for the rules).

#include <string>
#include <string_view>
#include <tuple>

namespace engine {

struct JsonResult {
    bool ok = false;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
};

// One row of a field table: the key and the member it is stored in.
template <class Owner, class T>
struct JsonField {
    std::string_view name;
    T Owner::*member;
};

template <class Owner, class T>
constexpr JsonField<Owner, T> Field(std::string_view name, T Owner::*member) {
    return {name, member};
}

template <class... Fields>
constexpr std::tuple<Fields...> FieldTable(Fields... fields) {
    return {fields...};
}

template <class T>
concept JsonRecordType = requires {
    T::Fields();
};

}  // namespace engine
