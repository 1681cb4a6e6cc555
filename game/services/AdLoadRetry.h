#pragma once
// How the rewarded and interstitial placements wait before asking again for an advertisement that
// failed to load: the failure count goes up by one first, then the wait is 2 to the power of the smaller
// of 6 and that count, in seconds of game time: 2, 4, 8, 16, 32, 64, then 64 for every further failure.
// A successful load sets the count back to 0.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace AdLoadRetry {

inline constexpr int32_t kLongestWaitExponent = 6;

// The count after one more failure; it stops at the top of its range instead of wrapping.
constexpr int32_t CountFailure(int32_t failures) {
    return failures < std::numeric_limits<int32_t>::max() ? failures + 1 : failures;
}

// The wait before the next load after `failures` failed loads in a row (at least one).
constexpr float DelaySeconds(int32_t failures) {
    return static_cast<float>(1 << std::clamp<int32_t>(failures, 0, kLongestWaitExponent));
}

}  // namespace AdLoadRetry
