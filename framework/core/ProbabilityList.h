#pragma once
// A list of items with an integer weight each, for loot tables and random picks: an item is drawn with a
// chance proportional to its weight. A weight list shorter than the item list gives the missing items
// weight 0; extra weights are ignored.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/ProbabilityUtils.h"

namespace Vardex {

template <class T>
class ProbabilityList {
public:
    struct ProbabilityElement {
        T Item{};
        float Probability = 0.0f;
    };

    std::vector<T> m_Items;
    std::vector<int32_t> m_Probabilities;  // one weight per item, in the same order

    int Count() const noexcept { return static_cast<int>(m_Items.size()); }

    // An item drawn with the integer weights; T's empty value for an empty list.
    T GetRandomItem() const {
        const int index = ProbabilityUtils::RandomChoice(Count(), [this](int i) { return WeightOf(i); });
        return index < 0 ? T{} : m_Items[static_cast<std::size_t>(index)];
    }

    // The index of an element drawn with the elements' probabilities; -1 for none.
    static int GetRandomItem(const std::vector<ProbabilityElement>& elements) {
        return ProbabilityUtils::RandomChoice(static_cast<int>(elements.size()), [&](int i) {
            return elements[static_cast<std::size_t>(i)].Probability;
        });
    }

    // Draws min(Count / 2, iterations) distinct items (an item drawn once is out of the running). With a
    // negative iteration count, or fewer than one item to draw, items is emptied and the result is false.
    bool GetRandomItems(int iterations, std::vector<T>& items) const {
        items.clear();
        const int n = Count() / 2 < iterations ? Count() / 2 : iterations;
        if (iterations < 0 || n < 1) return false;
        std::vector<ProbabilityElement> pool;
        pool.reserve(m_Items.size());
        for (int i = 0; i < Count(); ++i)
            pool.push_back({m_Items[static_cast<std::size_t>(i)], static_cast<float>(WeightOf(i)) / 100.0f});
        items.reserve(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            const int index = GetRandomItem(pool);
            items.push_back(pool[static_cast<std::size_t>(index)].Item);
            pool.erase(pool.begin() + index);
        }
        return true;
    }

private:
    int32_t WeightOf(int i) const {
        return static_cast<std::size_t>(i) < m_Probabilities.size()
                   ? m_Probabilities[static_cast<std::size_t>(i)]
                   : 0;
    }
};

}  // namespace Vardex
