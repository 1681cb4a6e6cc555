#pragma once
// A sound emitter on a game object. Play() starts the source's clip from the beginning (restarting it if
// it was playing); PlayOneShot() lays extra clips over whatever plays, each to its end, following the
// source's volume, pitch, mute and position as they change. A source's sounds advance by real time ×
// pitch: the time scale alone does not slow them, which is why slow motion sets the pitch too.
//
// Volume, pitch, spatial blend and distances are properties with rules (kept in range, a value that is not
// a number counts as the lowest allowed); the plain switches are fields. Disabling the source or its
// object stops it; enabling it plays the clip again when playOnAwake is set.
//
// PlayClipAtPoint() plays a clip once at a world position through a temporary object named
// "One shot audio" that removes itself when the clip has finished.

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioSource final : public Behaviour {
public:
    AudioSource() = default;
    // Copies the settings; the copy is silent until played.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;
    bool mute = false;  // silent, but playback goes on
    bool playOnAwake = true;
    // Recorded for data that asks for a spatializer; the built-in panner treats every source alike.
    bool spatialize = false;
    // Recorded for data that sets them; there are no effects, reverb zones or listener effects to bypass.
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);  // negative values become 0; 0 holds the sound still
    // 0: a 2D sound at full level in both ears; 1: placed at the object's position.
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  // clamped to [0, 1]
    float MinDistance() const { return minDistance_; }
    void SetMinDistance(float distance);  // negative values become 0
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);  // negative values become 0

    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Holds everything the source is playing where it is; UnPause resumes it.
    void Pause();
    void UnPause();
    // Plays `clipToPlay` once over whatever plays, at the source's volume × volumeScale (negative counts
    // as 0).
    void PlayOneShot(const AudioClipPtr& clipToPlay, float volumeScale = 1.0f);

    // A temporary fully positioned source at `position` plays `clipToPlay` once at `volume` and pitch 1,
    // then removes its object. Returns the source (valid for this call), or null when nothing plays.
    static AudioSource* PlayClipAtPoint(const AudioClipPtr& clipToPlay, const Vector3& position,
                                        float volume = 1.0f);

    // Whether the clip or any one-shot is sounding (paused sounds are not).
    bool IsPlaying() const;
    // Seconds into the clip started by Play (0 when it is not playing); kept while paused.
    float Time() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;

    // The voices this source plays, owned by the AudioSystem: the first of its list and the one Play made.
    int32_t firstVoice_ = -1;
    int32_t mainVoice_ = -1;
    bool destroyWhenDone_ = false;
};

}  // namespace engine
