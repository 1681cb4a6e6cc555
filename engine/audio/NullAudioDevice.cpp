/*
 * Turns elapsed real time into a whole number of output frames and pulls them through the mixer,
 * appending the result to a buffer while capture is on.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {

void NullAudioDevice::Advance(float realSeconds) {
    // Zero, negative and non-finite times add nothing, so a NaN can't get stuck in the running
    // total.
    if (std::isfinite(realSeconds) && realSeconds > 0.0f)
        pendingFrames_ += static_cast<double>(realSeconds) * mixer_.SampleRate();
    // At 48000 Hz, 0.01001 s is 480.48 frames: 480 are mixed now and 0.48 waits for the next call.
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    auto frames = static_cast<long long>(whole);
    // Even an empty block hands over the newest snapshot, so stops and starts are seen this frame.
    if (frames == 0) {
        mixer_.Mix(nullptr, 0);
        return;
    }
    // 10000 frames go out as 4096, 4096 and 1808.
    constexpr long long kBlock = 4096;
    while (frames > 0) {
        const int n = static_cast<int>(std::min(frames, kBlock));
        if (capturing_) {
            const size_t at = captured_.size();
            // Two floats per frame; the resize may move the buffer, so the write pointer is taken
            // after it.
            captured_.resize(at + static_cast<size_t>(n) * 2);
            mixer_.Mix(captured_.data() + at, n);
        } else {
            mixer_.Mix(nullptr, n);
        }
        frames -= n;
    }
}

void NullAudioDevice::StartCapture() {
    capturing_ = true;
}

void NullAudioDevice::StopCapture() {
    capturing_ = false;
    captured_.clear();
}

std::vector<float> NullAudioDevice::TakeCapture() {
    std::vector<float> out;
    out.swap(captured_);
    return out;
}

}  // namespace engine
