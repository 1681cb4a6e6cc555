#pragma once
// The mixer: the audio thread's half of the sound system. It reads the newest MixSnapshot the game thread
// published, resamples every voice by its step (pitch × clip rate / output rate, linear interpolation),
// applies its left and right gains (ramped across a block when they change, so volume changes do not
// click), sums the voices into a stereo buffer and clamps it to [-1, 1]. After each block it publishes a
// MixStatus with every voice's position and whether it ran out.
//
// Mix never allocates, locks or waits, so it can run inside a device callback. A null output buffer
// advances every voice exactly as far as rendering would have (the headless platform's null device).

#include <array>
#include <cstdint>

#include "engine/audio/MixerSnapshot.h"
#include "engine/audio/TripleBuffer.h"

namespace engine {

class AudioMixer {
public:
    static constexpr int kDefaultSampleRate = 48000;

    explicit AudioMixer(int sampleRate = kDefaultSampleRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return sampleRate_; }

    // The fixed-point step of a voice at `pitch` (negative counts as 0) playing a clip of `clipFrequency`
    // frames per second, capped at kMaxAudioStep.
    static uint64_t StepFor(float pitch, int clipFrequency, int outputRate);

    // Game thread: fill the snapshot (count and voices), then publish it.
    MixSnapshot& EditSnapshot() { return snapshots_.Write(); }
    void PublishSnapshot();
    // The sequence number the next published snapshot will carry.
    uint64_t NextSequence() const { return nextSequence_; }
    // Game thread: takes the newest status if the audio thread published one since the last call.
    bool FetchStatus() { return statuses_.Fetch(); }
    const MixStatus& Status() const { return statuses_.Read(); }

    // Audio thread: mixes `frames` stereo frames (interleaved left, right) into `out`, overwriting it; with
    // `out` null, only advances the voices.
    void Mix(float* out, int frames);

private:
    struct VoiceState {
        uint32_t generation = 0;  // 0: never started
        uint64_t position = 0;
        float gainLeft = 0.0f;
        float gainRight = 0.0f;
        bool ended = false;
    };

    void RenderVoice(const VoiceParams& params, VoiceState& state, float* out, int frames);

    int sampleRate_;
    uint64_t nextSequence_ = 1;  // game thread
    uint64_t framesMixed_ = 0;   // audio thread
    TripleBuffer<MixSnapshot> snapshots_;
    TripleBuffer<MixStatus> statuses_;
    std::array<VoiceState, kMaxAudioVoices> states_{};  // audio thread, by slot
};

}  // namespace engine
