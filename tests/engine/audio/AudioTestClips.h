#pragma once
// Clips with known content for the audio tests: a constant level makes gains readable sample by sample,
// a sine makes pitch readable from its zero crossings.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::testing {

inline AudioClipPtr ConstantClip(float level, float seconds, int rate = 48000, int channels = 1) {
    const auto frames = static_cast<size_t>(std::lround(seconds * static_cast<float>(rate)));
    return AudioClip::Create("constant", channels, rate, std::vector<float>(frames * channels, level));
}

// Left and right at different levels.
inline AudioClipPtr StereoClip(float left, float right, float seconds, int rate = 48000) {
    const auto frames = static_cast<size_t>(std::lround(seconds * static_cast<float>(rate)));
    std::vector<float> samples;
    for (size_t i = 0; i < frames; ++i) {
        samples.push_back(left);
        samples.push_back(right);
    }
    return AudioClip::Create("stereo", 2, rate, std::move(samples));
}

inline AudioClipPtr SineClip(double hz, float seconds, int rate = 48000, float amplitude = 0.5f) {
    const auto frames = static_cast<size_t>(std::lround(seconds * static_cast<float>(rate)));
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = amplitude * static_cast<float>(
                                     std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return AudioClip::Create("sine", 1, rate, std::move(samples));
}

// Sign changes of one channel of interleaved stereo.
inline int ZeroCrossings(const std::vector<float>& stereo, int channel) {
    int crossings = 0;
    for (size_t i = 2 + static_cast<size_t>(channel); i < stereo.size(); i += 2)
        if ((stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f)) ++crossings;
    return crossings;
}

inline float Rms(const std::vector<float>& stereo, int channel) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = static_cast<size_t>(channel); i < stereo.size(); i += 2, ++n)
        sum += double(stereo[i]) * stereo[i];
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

}  // namespace engine::testing
