#pragma once
// How Value<T> compares payloads. Booleans, numbers, vectors and plain records use their own exact ==,
// except that two NaN floats count as equal (a value stuck at NaN does not notify on every set).
// Object payloads (pointers, engine Refs, shared pointers) compare by identity: two absent values are
// equal, an absent and a present one are not. Specialise ValueTraits for a payload that needs another rule.

#include <cmath>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace Vardex {

namespace detail {
template <class T>
struct IsObjectPayload : std::is_pointer<T> {};
template <class U>
struct IsObjectPayload<engine::Ref<U>> : std::true_type {};
template <class U>
struct IsObjectPayload<std::shared_ptr<U>> : std::true_type {};
}  // namespace detail

template <class T>
struct ValueTraits {
    static constexpr bool kIsObject = detail::IsObjectPayload<T>::value;

    static bool Equal(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>)
            return a == b || (std::isnan(a) && std::isnan(b));
        else if constexpr (kIsObject)
            return (!a && !b) || a == b;  // Refs to two destroyed objects differ, but both are absent
        else
            return a == b;
    }

    // Only object payloads can be absent.
    static bool IsAbsent(const T& v) {
        if constexpr (kIsObject)
            return !v;
        else
            return false;
    }
};

}  // namespace Vardex
