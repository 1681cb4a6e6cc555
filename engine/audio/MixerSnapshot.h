#pragma once
// What the game thread and the audio thread hand each other. Once per frame the game thread describes
// every voice that should sound (clip, step, gains, loop, pause) in a MixSnapshot; after every mixed
// block the audio thread answers with a MixStatus (where each voice is, which ones ran out). Both travel
// through TripleBuffers, so neither thread waits for the other.
//
// Positions and steps are in clip frames, fixed point with 32 fraction bits: adding a step per output
// frame is exact, so advancing a voice without rendering it lands exactly where rendering would have.

#include <array>
#include <cstdint>

namespace engine {

class AudioClip;

inline constexpr int kMaxAudioVoices = 256;
inline constexpr int kAudioFractionBits = 32;
inline constexpr uint64_t kAudioFrameOne = uint64_t{1} << kAudioFractionBits;
// The fastest a voice may run: 1024 clip frames per output frame.
inline constexpr uint64_t kMaxAudioStep = uint64_t{1024} << kAudioFractionBits;

struct VoiceParams {
    // Kept alive by the game thread until the audio thread has moved past every snapshot naming it.
    const AudioClip* clip = nullptr;
    uint32_t slot = 0;        // 0 .. kMaxAudioVoices-1
    uint32_t generation = 0;  // changes whenever the slot starts a new sound
    uint64_t step = kAudioFrameOne;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    bool loop = false;
    bool paused = false;
};

struct MixSnapshot {
    uint64_t sequence = 0;
    int count = 0;
    std::array<VoiceParams, kMaxAudioVoices> voices{};
};

struct VoiceStatus {
    uint32_t slot = 0;
    uint32_t generation = 0;
    uint64_t position = 0;
    bool ended = false;
};

struct MixStatus {
    uint64_t sequence = 0;     // of the snapshot the block was mixed from
    uint64_t framesMixed = 0;  // output frames since the mixer was reset
    int count = 0;
    std::array<VoiceStatus, kMaxAudioVoices> voices{};
};

}  // namespace engine
