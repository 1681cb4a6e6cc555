#pragma once
// How one element is picked from a list of clips or swings: at random, at random but never the one picked
// last, or in sequence. `last` is the index picked last (the caller keeps it between calls).
//
//   int last = -1;
//   const AudioClipPtr* clip = ItemSelection::Select(clips, last, ItemSelection::Method::RandomExcludeLast);
//
// RandomExcludeLast reorders the list in place: it swaps the element picked last to the front and draws
// from the others, so it never repeats itself (a one-element list always gives that element).

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/math/Random.h"
#include "framework/core/ReorderableArray.h"

namespace Vardex {

struct ItemSelection {
    enum class Method { Random = 0, RandomExcludeLast = 1, Sequence = 2 };

    // The picked element, or null for an empty list.
    template <class T>
    static T* Select(std::vector<T>& list, int& last, Method method) {
        const int count = static_cast<int>(list.size());
        if (count == 0) return nullptr;
        int index = 0;
        if (method == Method::Sequence) {
            index = ((last + 1) % count + count) % count;
        } else if (method == Method::RandomExcludeLast && count >= 2) {
            last = std::clamp(last, 0, count - 1);
            std::swap(list[0], list[static_cast<std::size_t>(last)]);
            index = engine::Random::Range(1, count);
        } else if (method == Method::Random) {
            index = engine::Random::Range(0, count);
        }
        last = index;
        return &list[static_cast<std::size_t>(index)];
    }

    template <class T>
    static T* Select(ReorderableArray<T>& list, int& last, Method method) {
        return Select(list.List(), last, method);
    }
};

}  // namespace Vardex
