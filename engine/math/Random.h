#pragma once
// The process-wide random source: the same calls as Rng, on one shared generator, so game
// code can draw without passing a generator around. Seed it once per run (the app's --seed)
// with InitState; until then it starts from seed 0, so unseeded runs repeat exactly.
// Main thread only, like the rest of the frame.

#include <cstdint>

#include "engine/math/Rng.h"

namespace engine {

struct Random {
    static Rng& Generator();

    static void InitState(std::uint64_t seed) { Generator().Seed(seed); }
    static std::uint64_t State() { return Generator().State(); }
    static void SetState(std::uint64_t state) { Generator().SetState(state); }

    static float Value() { return Generator().Value(); }
    static float Range(float a, float b) { return Generator().Range(a, b); }
    static int Range(int a, int b) { return Generator().Range(a, b); }
    static Vector2 InsideUnitCircle() { return Generator().InsideUnitCircle(); }
    static Vector3 InsideUnitSphere() { return Generator().InsideUnitSphere(); }
    static Vector3 OnUnitSphere() { return Generator().OnUnitSphere(); }
    static Quaternion RotationUniform() { return Generator().RotationUniform(); }
};

}  // namespace engine
