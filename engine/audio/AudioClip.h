#pragma once
// A sound as PCM samples: mono or stereo, at any sample rate, stored as floats in [-1, 1] interleaved by
// channel. Clips come from WAV files (any format the SDL loader reads, converted on load) or from code
// (the synthesised sound set), and are shared through AudioClipPtr. A clip never changes once made, so
// the audio thread can read it while the game thread holds it: nothing has to be locked.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/io/SafeFile.h"

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int kMaxFrequency = 384000;

    // `samples` holds frames of `channels` (1 or 2) values each, at `frequency` frames per second
    // (1 .. kMaxFrequency). Values that are not finite become 0 and the rest are clamped to [-1, 1], so
    // one bad value cannot poison a mix. Null, with an error on the console, when the layout is wrong.
    static AudioClipPtr Create(std::string name, int channels, int frequency, std::vector<float> samples);

    // A WAV file (PCM 8/16/32-bit, float, and the compressed kinds the SDL loader knows). Files with more
    // than two channels are mixed down to stereo. Null, with an error naming the file, when it cannot be
    // read or is not a WAV file.
    static AudioClipPtr LoadWav(const std::filesystem::path& path);
    static AudioClipPtr FromWavBytes(std::string name, std::span<const uint8_t> bytes);

    // The clip as a 16-bit PCM WAV file.
    std::string EncodeWav() const;
    // Writes EncodeWav() through the crash-safe writer.
    WriteResult SaveWav(const std::filesystem::path& path) const;

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // Frames (samples per channel).
    int Samples() const { return frames_; }
    // Seconds.
    float Length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    // Interleaved samples, Samples() * Channels() values.
    std::span<const float> Data() const { return data_; }

private:
    AudioClip() = default;

    std::string name_;
    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = 44100;
    int frames_ = 0;
};

}  // namespace engine
