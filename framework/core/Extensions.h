#pragma once
// Small helpers on transforms, ranges and lists used across the framework.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace Vardex {

struct Extensions {
    // A direct child with that name if there is one; otherwise each child's subtree in child order,
    // depth first (inactive children included). Null if none matches.
    static engine::Transform* FindDeepChild(const engine::Transform& parent, std::string_view childName);

    // l1 < f < l2.
    static constexpr bool IsInRangeLimitsExcluded(float f, float l1, float l2) { return l1 < f && f < l2; }
    // l1 <= f <= l2.
    static constexpr bool IsInRangeLimitsIncluded(float f, float l1, float l2) { return l1 <= f && f <= l2; }

    // 0 <= index < count.
    template <class List>
    static constexpr bool IndexIsValid(const List& list, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < list.size();
    }

    // A new list with the elements of toCopy; nothing when toCopy is absent or empty.
    template <class T>
    static std::optional<std::vector<T>> CopyOther(const std::vector<T>* toCopy) {
        if (!toCopy || toCopy->empty()) return std::nullopt;
        return *toCopy;
    }
};

}  // namespace Vardex
