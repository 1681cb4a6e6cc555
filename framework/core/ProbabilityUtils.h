#pragma once
// Weighted random choice: the index of an entry drawn with a chance proportional to its weight.

#include <cstdint>
#include <span>

#include "engine/math/Random.h"

namespace Vardex {

struct ProbabilityUtils {
    // Builds the running sums of the weights, draws r uniformly in [0, total] (both ends included) and
    // returns the index of the first running sum that is at least r, so an exact hit on a sum gives that
    // index. Draws from engine::Random. -1 for an empty list.
    static int RandomChoiceFollowingDistribution(std::span<const float> probabilities);
    static int RandomChoiceFollowingDistribution(std::span<const int32_t> probabilities);

    // The same over count weights read through weightAt(i), so callers need not build a list.
    template <class WeightAt>
    static int RandomChoice(int count, const WeightAt& weightAt) {
        if (count <= 0) return -1;
        float total = 0.0f;
        for (int i = 0; i < count; ++i) total += static_cast<float>(weightAt(i));
        const float r = engine::Random::Range(0.0f, total);
        float running = 0.0f;  // summed in the same order as total, so the last sum is total exactly
        for (int i = 0; i < count; ++i) {
            running += static_cast<float>(weightAt(i));
            if (running >= r) return i;
        }
        return count - 1;  // only reachable with negative or NaN weights
    }
};

}  // namespace Vardex
