#pragma once
// Sums and products of currency amounts (balances, rewards, prices) held to the 32-bit range: a sum or a
// doubling past the largest amount stays at it instead of wrapping to a negative number, which would
// turn a price into a payment.

#include <cstdint>
#include <limits>

namespace currency {

constexpr int32_t Saturate(int64_t value) {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < lowest ? lowest : value > highest ? highest : value);
}

constexpr int32_t Add(int32_t a, int32_t b) {
    return Saturate(static_cast<int64_t>(a) + b);
}

constexpr int32_t Subtract(int32_t a, int32_t b) {
    return Saturate(static_cast<int64_t>(a) - b);
}

constexpr int32_t Double(int32_t a) {
    return Saturate(static_cast<int64_t>(a) * 2);
}

}  // namespace currency
