#pragma once
// The place inside a JSON document that a reader is looking at, such as "guns[3].level". A path is a
// chain of small values on the reader's stack, one per level, so reading costs no string work; the text
// is built only when an error has to name the place.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class JsonPath {
public:
    // The root; `prefix` names where the document sits when it is embedded in another one ("" when not).
    explicit JsonPath(std::string_view prefix = {}) : text_(prefix) {}

    // The children borrow their parent: keep the parent alive while they are in use.
    JsonPath Key(std::string_view key) const { return JsonPath(this, key, 0, Kind::Key); }
    JsonPath Index(std::size_t index) const { return JsonPath(this, {}, index, Kind::Index); }

    std::string ToString() const;

    // "<path>: <what>", or just `what` at an unnamed root.
    std::string Error(std::string_view what) const;

private:
    enum class Kind { Root, Key, Index };

    JsonPath(const JsonPath* parent, std::string_view key, std::size_t index, Kind kind)
        : parent_(parent), text_(key), index_(index), kind_(kind) {}

    void AppendTo(std::string& out) const;

    const JsonPath* parent_ = nullptr;
    std::string_view text_;
    std::size_t index_ = 0;
    Kind kind_ = Kind::Root;
};

}  // namespace engine
