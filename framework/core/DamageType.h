#pragma once
// The kinds of damage a hit can deal; each vitals component resists every kind by its own share.

#include <cstdint>

namespace Vardex {

enum class DamageType : int32_t { Generic = 0, Cut = 1, Hit = 2, Stab = 3, Bullet = 4 };

}  // namespace Vardex
