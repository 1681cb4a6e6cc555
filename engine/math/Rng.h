#pragma once
// A small, fast, seedable random number generator (PCG32: 64-bit state, 32-bit output) for
// gameplay randomness. The same seed gives the same sequence on every platform, and the whole
// state is one 64-bit number, so it can be saved and restored exactly.
//
// Ranges: float ranges include both ends, int ranges exclude the top (Range(0, 3) gives 0, 1
// or 2). Int draws are unbiased (rejection), float draws use 24 random bits, so Value() hits
// 0 and 1 exactly with equal probability to any other of its 2^24 steps.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rng {
public:
    explicit Rng(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [a, b], both ends included (either order).
    float Range(float a, float b);
    // Uniform in [a, b), b excluded; returns a when a >= b.
    int Range(int a, int b);

    // Uniform inside the unit disc / ball (boundary included).
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    // Uniform direction (unit length).
    Vector3 OnUnitSphere();
    // Uniformly distributed rotation (unit quaternion).
    Quaternion RotationUniform();

    // Raw 32 uniform bits.
    std::uint32_t NextUInt();

    std::uint64_t State() const { return state_; }
    void SetState(std::uint64_t state) { state_ = state; }

private:
    std::uint64_t state_ = 0;
};

}  // namespace engine
