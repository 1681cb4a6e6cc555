/*
 * Passes float or integer weight lists to the shared RandomChoice template, reading each weight by
 * index, so both overloads draw alike and give -1 for an empty list.
 */
#include "framework/core/ProbabilityUtils.h"

namespace Vardex {

int ProbabilityUtils::RandomChoiceFollowingDistribution(std::span<const float> probabilities) {
    return RandomChoice(static_cast<int>(probabilities.size()), [&](int i) { return probabilities[i]; });
}

int ProbabilityUtils::RandomChoiceFollowingDistribution(std::span<const int32_t> probabilities) {
    return RandomChoice(static_cast<int>(probabilities.size()), [&](int i) { return probabilities[i]; });
}

}  // namespace Vardex
