#pragma once
// The windowed platform's device: SDL's audio output, fed by the mixer from SDL's audio thread (48 kHz
// stereo float, blocks of 512 frames, about 11 ms). Machines without a sound card fail to open the
// default driver; the device then falls back to SDL's "dummy" driver, which consumes sound at the real
// pace without playing it, so the game runs the same with or without speakers.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioMixer;

class SdlAudioDevice final : public AudioDevice {
public:
    // Null, with an error on the console, when not even the dummy driver opens.
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer);
    // Stops the callback before it returns: the mixer and the clips are free to go afterwards.
    ~SdlAudioDevice() override;

    std::string Name() const override { return driver_; }

private:
    SdlAudioDevice() = default;
    static void Callback(void* mixer, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    bool ownsSubsystem_ = false;  // whether closing must quit the audio subsystem it started
    std::string driver_;
};

}  // namespace engine
