#pragma once
// Renders a SoundRecipe to mono samples: each layer's oscillator or noise, through its filter, soft
// clipping, envelope and tremolo, summed; then the recipe's gain, the loop crossfade (or a 2 ms fade at
// the end so a one-shot cannot click), and the normalisation. The same recipe and seed always give the
// same samples, on every machine.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

class SoundSynth {
public:
    static std::vector<float> Render(const SoundRecipe& recipe, uint32_t seed);
    // A stable seed from a sound's name (FNV-1a), used when the recipe names none.
    static uint32_t SeedFor(std::string_view name);
};

}  // namespace engine
