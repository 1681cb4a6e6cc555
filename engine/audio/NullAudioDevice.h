#pragma once
// The headless platform's device: no sound card, but playback still moves. Each frame it mixes (or, when
// nobody listens, only advances) exactly the frame's real time worth of output frames, carrying the
// fraction of a frame over, so a clip ends, loops and keeps its time deterministically under a manual
// clock. Tests can capture the mixed output to check what would have been heard.

#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioMixer;

class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}

    std::string Name() const override { return "null"; }
    void Advance(float realSeconds) override;

    // From now on keep the mixed output (stereo, interleaved left and right) instead of only advancing.
    void StartCapture();
    void StopCapture();
    bool Capturing() const { return capturing_; }
    // What was captured since the last call; capturing goes on.
    std::vector<float> TakeCapture();

private:
    AudioMixer& mixer_;
    double pendingFrames_ = 0.0;
    bool capturing_ = false;
    std::vector<float> captured_;
};

}  // namespace engine
