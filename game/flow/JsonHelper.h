#pragma once
// Lists as JSON documents. A list is stored wrapped in an object, {"Items":[...]}, so the top of every
// file the game writes is an object; FileHandler's list operations store their lists this way.

#include <string>
#include <string_view>
#include <vector>

#include "engine/io/JsonRecord.h"

class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> Items;
        static constexpr auto Fields() { return engine::FieldTable(engine::Field("Items", &Wrapper::Items)); }
    };

    // The items of a wrapper text; an empty list when the text is not one (the reason in `error` when
    // given). A wrapper without "Items" is an empty list.
    template <class T>
    static std::vector<T> FromJson(std::string_view json, std::string* error = nullptr) {
        Wrapper<T> wrapper;
        const engine::JsonResult result = engine::FromJson(json, wrapper);
        if (!result) {
            if (error != nullptr) *error = result.error;
            return {};
        }
        return std::move(wrapper.Items);
    }

    // Compact text.
    template <class T>
    static std::string ToJson(const std::vector<T>& array) {
        return ToJson(array, false);
    }

    // Indented by four spaces when prettyPrint is true.
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint) {
        Wrapper<T> wrapper{array};
        return engine::ToJson(wrapper, prettyPrint ? 4 : -1);
    }
};
