#pragma once
// The game thread's half of the sound system and its place in the frame. Audio sources start and stop
// voices here; once per frame, after rendering, the system describes every voice to the mixer (clip,
// pitch step, gains from volume, mute, listener volume and position), lets the device advance, reads back
// where each voice is and finishes the ones that ran out. Nothing is locked: the game thread and the audio
// thread only exchange snapshots through lock-free buffers, and a clip a voice stops using is kept alive
// until the audio thread has moved past every snapshot that named it.
//
// The device is the null device (headless, tests) until the windowed platform opens the SDL device. Every
// play is also kept in a short history, so tests can check what was played, how loud and at what pitch.
//
// Created on first use and joined to the frame by Register(); Engine::Shutdown returns it to a fresh state.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SystemOrder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerSnapshot.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioDevice;
class AudioListener;
class AudioMixer;
class AudioSource;
class NullAudioDevice;

struct AudioPlayRecord {
    AudioClipPtr clip;
    Ref<AudioSource> source;
    float volume = 1.0f;  // the source's volume × the one-shot's scale, at the call
    float pitch = 1.0f;
    Vector3 position;  // the source's world position at the call
    float gameTime = 0.0f;
    bool oneShot = false;
};

class AudioSystem final : public EngineSystem {
public:
    static constexpr int kPlayHistorySize = 256;

    static AudioSystem& Get();
    // Joins the frame (once; see engine/core/SystemOrder.h). Get() alone does not.
    static void Register();

    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() override;

    // After rendering, so the frame's last changes are heard.
    int Order() const override { return SystemOrder::kAudio; }
    void Render() override;
    void Shutdown() override;

    // The windowed platform's output (falling back to SDL's dummy driver). False, keeping the current
    // device, when no SDL device opens at all.
    bool OpenSdlDevice();
    void UseNullDevice();
    std::string DeviceName() const;
    // The null device when it is the one in use (tests capture its output), else null.
    NullAudioDevice* NullDevice() const;
    int SampleRate() const;

    float ListenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);
    bool ListenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused) { listenerPaused_ = paused; }
    AudioListener* ActiveListener() const;

    // Voices playing or paused right now.
    int ActiveVoiceCount() const { return activeVoices_; }
    // The latest plays, oldest first (at most kPlayHistorySize).
    std::vector<AudioPlayRecord> PlayHistory() const;
    void ClearPlayHistory();

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        AudioClipPtr clip;
        Ref<AudioSource> source;
        uint64_t position = 0;  // last known, fixed point
        uint32_t generation = 0;
        int32_t next = -1;  // the next voice of the same source
        float volumeScale = 1.0f;
        bool used = false;
        bool oneShot = false;
        bool paused = false;
    };
    struct Retired {
        AudioClipPtr clip;
        uint64_t freeAfter = 0;  // the first snapshot sequence that no longer names it
    };

    AudioSystem();
    void Reset();

    // For AudioSource. StartVoice returns the slot, or -1 when every voice is in use.
    int StartVoice(AudioSource& source, AudioClipPtr clip, bool oneShot, float volumeScale);
    void StopVoices(AudioSource& source);
    void StopVoice(AudioSource& source, int slot);
    void PauseVoices(AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    float VoiceTime(int slot) const;
    // For AudioListener.
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

    void BuildSnapshot();
    void ApplyStatus();
    void ReleaseRetired();
    // Frees the slot; when `ended`, the voice ran out by itself.
    void FinishVoice(int slot, bool ended);
    void Unlink(AudioSource& source, int slot);

    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::array<Voice, kMaxAudioVoices> voices_{};
    std::vector<int32_t> freeSlots_;
    std::vector<Retired> retired_;
    std::vector<Ref<AudioListener>> listeners_;
    std::array<AudioPlayRecord, kPlayHistorySize> history_{};
    size_t historyNext_ = 0;
    size_t historyCount_ = 0;
    uint64_t consumedSequence_ = 0;
    int activeVoices_ = 0;
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
    bool warnedFull_ = false;
};

}  // namespace engine
