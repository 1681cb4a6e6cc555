/*
 * Picks the delay for a sound; ends of -0.2 and 0.5 draw between 0.2 and 0.5.
 */
#include "framework/equipment/DelayedSound.h"

#include <cmath>

#include "engine/math/Random.h"

namespace Vardex {

float DelayedSound::GetDelay() const {
    if (DelayRange.x == DelayRange.y) return DelayRange.x;
    return engine::Random::Range(std::fabs(DelayRange.x), std::fabs(DelayRange.y));
}

}  // namespace Vardex
