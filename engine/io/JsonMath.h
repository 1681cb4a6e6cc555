#pragma once
// JSON forms of the maths types, so level and item data read a position or a colour in one line:
//
//     Vector2     {"x":1,"y":2} or [1,2]
//     Vector3     {"x":1,"y":2,"z":3} or [1,2,3]
//     Quaternion  raw {"x":0,"y":0,"z":0,"w":1} or [0,0,0,1]; or Euler degrees {"x":0,"y":90,"z":0} or
//                 [0,90,0] (three components mean degrees, applied z, x, y)
//     Color       {"r":1,"g":0.5,"b":0,"a":1} ("a" may be left out) or [1,0.5,0] / [1,0.5,0,1] or
//                 "#RRGGBB" / "#RRGGBBAA"
//     Bounds      {"center":<Vector3>,"size":<Vector3>}
//
// They are JsonCodec specialisations, so they work as record fields and in lists. An object may leave
// out keys (they keep their current values); an array must have exactly the stated length. Errors name
// the key path ("spawns[2].position.y: expected a 32-bit float"). Values are written in the object form
// (quaternions raw, colours with "a").

#include "engine/io/JsonRecord.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace detail {
// Reads float components named by `keys` from an object (missing ones are kept) or from an array of
// exactly N of them.
template <std::size_t N>
bool ReadComponents(const ordered_json& json, const std::array<const char*, N>& keys,
                    std::array<float*, N> out, const JsonPath& path, std::string& error,
                    const char* expectation) {
    if (json.is_array()) {
        if (json.size() != N) return Fail(error, path, expectation);
        for (std::size_t i = 0; i < N; ++i)
            if (!JsonCodec<float>::Read(json[i], *out[i], path.Index(i), error)) return false;
        return true;
    }
    if (!json.is_object()) return Fail(error, path, expectation);
    for (std::size_t i = 0; i < N; ++i) {
        const auto found = json.find(keys[i]);
        if (found != json.end() && !JsonCodec<float>::Read(*found, *out[i], path.Key(keys[i]), error))
            return false;
    }
    return true;
}
}  // namespace detail

template <>
struct JsonCodec<Vector2> {
    static ordered_json Write(const Vector2& v) {
        return {{"x", JsonNumber::FromFloat(v.x)}, {"y", JsonNumber::FromFloat(v.y)}};
    }
    static bool Read(const ordered_json& json, Vector2& v, const JsonPath& path, std::string& error) {
        return detail::ReadComponents<2>(json, {"x", "y"}, {&v.x, &v.y}, path, error,
                                         "expected a vector {\"x\",\"y\"} or [x, y]");
    }
};

template <>
struct JsonCodec<Vector3> {
    static ordered_json Write(const Vector3& v) {
        return {{"x", JsonNumber::FromFloat(v.x)},
                {"y", JsonNumber::FromFloat(v.y)},
                {"z", JsonNumber::FromFloat(v.z)}};
    }
    static bool Read(const ordered_json& json, Vector3& v, const JsonPath& path, std::string& error) {
        return detail::ReadComponents<3>(json, {"x", "y", "z"}, {&v.x, &v.y, &v.z}, path, error,
                                         "expected a vector {\"x\",\"y\",\"z\"} or [x, y, z]");
    }
};

template <>
struct JsonCodec<Quaternion> {
    static ordered_json Write(const Quaternion& q) {
        return {{"x", JsonNumber::FromFloat(q.x)},
                {"y", JsonNumber::FromFloat(q.y)},
                {"z", JsonNumber::FromFloat(q.z)},
                {"w", JsonNumber::FromFloat(q.w)}};
    }
    static bool Read(const ordered_json& json, Quaternion& q, const JsonPath& path, std::string& error) {
        static constexpr const char* kExpected =
            "expected a rotation {\"x\",\"y\",\"z\",\"w\"} or [x, y, z, w], or Euler degrees "
            "{\"x\",\"y\",\"z\"} or [x, y, z]";
        const bool raw = (json.is_object() && json.contains("w")) || (json.is_array() && json.size() == 4);
        if (raw)
            return detail::ReadComponents<4>(json, {"x", "y", "z", "w"}, {&q.x, &q.y, &q.z, &q.w}, path,
                                             error, kExpected);
        Vector3 degrees = q.EulerAngles();
        if (!detail::ReadComponents<3>(json, {"x", "y", "z"}, {&degrees.x, &degrees.y, &degrees.z}, path,
                                       error, kExpected))
            return false;
        q = Quaternion::Euler(degrees);
        return true;
    }
};

template <>
struct JsonCodec<Color> {
    static ordered_json Write(const Color& c) {
        return {{"r", JsonNumber::FromFloat(c.r)},
                {"g", JsonNumber::FromFloat(c.g)},
                {"b", JsonNumber::FromFloat(c.b)},
                {"a", JsonNumber::FromFloat(c.a)}};
    }
    static bool Read(const ordered_json& json, Color& c, const JsonPath& path, std::string& error) {
        static constexpr const char* kExpected =
            "expected a colour \"#RRGGBB\", \"#RRGGBBAA\", {\"r\",\"g\",\"b\",\"a\"} or [r, g, b(, a)]";
        if (json.is_string()) {
            const std::string& text = json.get_ref<const std::string&>();
            Color parsed;
            if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
                !Color::TryParseHtml(text, parsed))
                return detail::Fail(error, path, kExpected);
            c = parsed;
            return true;
        }
        if (json.is_array() && json.size() == 3) {
            c.a = 1.0f;
            return detail::ReadComponents<3>(json, {"r", "g", "b"}, {&c.r, &c.g, &c.b}, path, error,
                                             kExpected);
        }
        return detail::ReadComponents<4>(json, {"r", "g", "b", "a"}, {&c.r, &c.g, &c.b, &c.a}, path, error,
                                         kExpected);
    }
};

template <>
struct JsonCodec<Bounds> {
    static ordered_json Write(const Bounds& b) {
        return {{"center", JsonCodec<Vector3>::Write(b.center)},
                {"size", JsonCodec<Vector3>::Write(b.Size())}};
    }
    static bool Read(const ordered_json& json, Bounds& b, const JsonPath& path, std::string& error) {
        if (!json.is_object()) return detail::Fail(error, path, "expected a box {\"center\", \"size\"}");
        Vector3 center = b.center, size = b.Size();
        for (auto [key, value] : {std::pair{"center", &center}, std::pair{"size", &size}}) {
            const auto found = json.find(key);
            if (found != json.end() && !JsonCodec<Vector3>::Read(*found, *value, path.Key(key), error))
                return false;
        }
        b = Bounds(center, size);
        return true;
    }
};

}  // namespace engine
