#pragma once
// The scene's sound helper: non-positional one-shots through one 2D audio source, new audio sources for
// components that need their own, and volume ramps (at most one per source). Found through Singleton:
// AudioUtils::Instance().
//
//   AudioUtils::CreateAudioSource("Audio Source", transform, Vector3::zero, false, 1.0f, 2.5f);
//   audio->LerpVolumeOverTime(music, 0.0f, 0.5f);   // fades out, then stops the source

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "framework/core/Singleton.h"

namespace Vardex {

class LivingEntity;

// Where the last shot was fired and by whom (no framework component fills or reads it).
struct Gunshot {
    engine::Vector3 Position;
    engine::Ref<LivingEntity> EntityThatShot;
};

class AudioUtils : public Singleton<AudioUtils> {
public:
    // A ramp is done once the volume is this close to its target.
    static constexpr float kRampTolerance = 0.01f;

    Gunshot LastGunshot;
    // Plays the non-positional sounds (a setting).
    engine::Ref<engine::AudioSource> m_2DAudioSource;

    // Once on m_2DAudioSource; nothing when it is not set.
    void Play2D(const engine::AudioClipPtr& clip, float volume);
    // The same through the scene's instance; without one, nothing plays and a warning says so once.
    static void Play2DIfPresent(const engine::AudioClipPtr& clip, float volume);

    // A new object `name` under `parent` at `localPosition` with an audio source: volume `startVolume`,
    // spatial blend 0 when is2D (else 1), minimum distance `minDistance`; it does not play on awake.
    static engine::AudioSource* CreateAudioSource(const std::string& name, engine::Transform* parent,
                                                  const engine::Vector3& localPosition, bool is2D,
                                                  float startVolume, float minDistance);

    // Moves the source's volume toward `targetVolume` by at most speed × frame time each frame, replacing
    // a ramp already running on it. Within kRampTolerance the volume is set to the target; a source faded
    // to 0 is stopped.
    void LerpVolumeOverTime(engine::AudioSource* audioSource, float targetVolume, float speed);
    int RunningRampCount() const noexcept { return static_cast<int>(m_LevelSetters.size()); }

    void Update() override;

private:
    struct VolumeRamp {
        engine::Ref<engine::AudioSource> source;
        float targetVolume;
        float speed;
    };
    std::vector<VolumeRamp> m_LevelSetters;
};

}  // namespace Vardex
