#pragma once
// Where the mixed sound goes. A device pulls blocks from the AudioMixer: the SDL device from its own audio
// thread at the pace of the sound card, the null device from the game thread once per frame.

#include <string>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // The driver's name: "null", or the SDL driver in use ("pulseaudio", "dummy", ...).
    virtual std::string Name() const = 0;
    // Once per frame on the game thread, after the frame's snapshot was published, with the real time
    // the frame took. Devices that mix on their own thread do nothing here.
    virtual void Advance(float realSeconds) {}
};

}  // namespace engine
