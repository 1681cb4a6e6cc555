#include "engine/audio/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

SDL_AudioDeviceID OpenOutput(AudioMixer& mixer, void (*callback)(void*, Uint8*, int)) {
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer always sees its format.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

// Whether this machine has anything a real sound driver could play on: a sound server's socket or a sound
// card. Without one, asking the real drivers only fills the console with their own complaints.
bool HasSoundOutput() {
#ifdef __EMSCRIPTEN__
    return true;  // a web page plays through the browser's Web Audio
#endif
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(runtime) / socket, ec)) return true;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().starts_with("pcm")) return true;
    return false;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer) {
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    // A driver named in SDL_AUDIODRIVER is the user's choice; otherwise go silent at once when there is
    // nothing to play on.
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    if ((chosen == nullptr || *chosen == '\0') && !HasSoundOutput()) {
        Debug::LogWarning("No sound device found; sound goes to the silent \"dummy\" driver");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    device->ownsSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (device->ownsSubsystem_) device->device_ = OpenOutput(mixer, &SdlAudioDevice::Callback);
    if (device->device_ == 0) {
        Debug::LogWarning(std::string("No sound device could be opened (") + SDL_GetError() +
                          "); sound goes to the silent \"dummy\" driver");
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) device->device_ = OpenOutput(mixer, &SdlAudioDevice::Callback);
        if (device->device_ == 0) {
            Debug::LogError(std::string("Can't open the \"dummy\" sound driver either: ") + SDL_GetError());
            return nullptr;  // the destructor shuts the audio subsystem down again
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "unknown";
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    else
        SDL_AudioQuit();
}

void SdlAudioDevice::Callback(void* mixer, uint8_t* stream, int bytes) {
    static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                         bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
