#pragma once
// A synthesis recipe: how one sound of the game's sound set is made from oscillators and noise, shaped by
// envelopes and filters, so sounds are tuned by editing text rather than code. A recipe is a JSON object:
//
//     { "duration": 0.4, "normalize": 0.9,
//       "layers": [ { "wave": "noise", "envelope": { "attack": 0.001, "decay": 0.08, "sustain": 0 },
//                     "filter": { "type": "lowpass", "cutoff": 6000, "cutoffEnd": 700 } },
//                   { "wave": "sine", "frequency": 160, "frequencyEnd": 45, "gain": 0.8 } ] }
//
// Every key is optional except "layers"; the defaults are the member initialisers below. Frequencies and
// cutoffs glide exponentially from their start to their "End" value over the layer. Reading checks every
// value and names the key that is wrong ("layers[1].filter.cutoff: expected more than 0 and below half
// the sample rate"); unknown keys are reported as warnings and otherwise ignored. A recipe holds at most
// kMaxLayers layers and kMaxTotalSeconds of sound over all its variants, so no recipe takes long to make.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/JsonFields.h"

namespace engine {

// Level over a layer's life: a linear rise over `attack`, full level for `hold`, an exponential fall to
// `sustain` that has all but finished after `decay` seconds, and a linear fade over the last `release`
// seconds of the layer.
struct SoundEnvelope {
    float attack = 0.002f;
    float hold = 0.0f;
    float decay = 0.0f;
    float sustain = 1.0f;  // 0..1
    float release = 0.01f;

    static constexpr auto Fields() {
        return FieldTable(Field("attack", &SoundEnvelope::attack), Field("hold", &SoundEnvelope::hold),
                          Field("decay", &SoundEnvelope::decay), Field("sustain", &SoundEnvelope::sustain),
                          Field("release", &SoundEnvelope::release));
    }
};

// A two-pole filter: "none", "lowpass", "highpass" or "bandpass"; q is the resonance (0.707 is flat).
struct SoundFilter {
    std::string type = "none";
    float cutoff = 1000.0f;  // Hz
    std::optional<float> cutoffEnd;
    float q = 0.707f;

    static constexpr auto Fields() {
        return FieldTable(Field("type", &SoundFilter::type), Field("cutoff", &SoundFilter::cutoff),
                          Field("cutoffEnd", &SoundFilter::cutoffEnd), Field("q", &SoundFilter::q));
    }
};

// One voice of the recipe: "sine", "square", "saw", "triangle" or "noise" ("white", "pink" or "brown"),
// placed at `start` seconds for `duration` seconds (default: to the end of the sound).
struct SoundLayer {
    std::string wave = "sine";
    std::string noise = "white";
    float frequency = 440.0f;  // Hz; not used by noise
    std::optional<float> frequencyEnd;
    float pulseWidth = 0.5f;    // square: the share of the cycle spent high
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones either way
    float tremoloRate = 0.0f;   // Hz
    float tremoloDepth = 0.0f;  // 0..1 of the level
    float start = 0.0f;
    std::optional<float> duration;
    float gain = 1.0f;
    float drive = 0.0f;  // soft clipping after the filter; 0 is clean
    SoundEnvelope envelope;
    SoundFilter filter;

    static constexpr auto Fields() {
        return FieldTable(
            Field("wave", &SoundLayer::wave), Field("noise", &SoundLayer::noise),
            Field("frequency", &SoundLayer::frequency), Field("frequencyEnd", &SoundLayer::frequencyEnd),
            Field("pulseWidth", &SoundLayer::pulseWidth), Field("vibratoRate", &SoundLayer::vibratoRate),
            Field("vibratoDepth", &SoundLayer::vibratoDepth), Field("tremoloRate", &SoundLayer::tremoloRate),
            Field("tremoloDepth", &SoundLayer::tremoloDepth), Field("start", &SoundLayer::start),
            Field("duration", &SoundLayer::duration), Field("gain", &SoundLayer::gain),
            Field("drive", &SoundLayer::drive), Field("envelope", &SoundLayer::envelope),
            Field("filter", &SoundLayer::filter));
    }
};

struct SoundRecipe {
    static constexpr std::size_t kMaxLayers = 32;
    static constexpr float kMaxTotalSeconds = 60.0f;

    int sampleRate = 48000;
    float duration = 0.5f;  // seconds
    float gain = 1.0f;
    float normalize = 0.0f;      // when above 0, the loudest sample is scaled to this level
    float loopCrossfade = 0.0f;  // seconds of the end blended into the start, so the clip loops seamlessly
    int variants = 1;            // more than 1: clips "<name>_1" .. "<name>_N", each with its own noise
    uint32_t seed = 0;           // of the noise; 0 derives it from the name
    std::vector<SoundLayer> layers;

    static constexpr auto Fields() {
        return FieldTable(
            Field("sampleRate", &SoundRecipe::sampleRate), Field("duration", &SoundRecipe::duration),
            Field("gain", &SoundRecipe::gain), Field("normalize", &SoundRecipe::normalize),
            Field("loopCrossfade", &SoundRecipe::loopCrossfade), Field("variants", &SoundRecipe::variants),
            Field("seed", &SoundRecipe::seed), Field("layers", &SoundRecipe::layers));
    }

    // Reads and checks a recipe. On failure, nullopt with "<key path>: <what was expected>" (or the JSON
    // syntax error) in `error`. Unknown keys go to `warnings` when given.
    static std::optional<SoundRecipe> Parse(std::string_view text, std::string* error,
                                            std::vector<std::string>* warnings = nullptr);
};

}  // namespace engine
