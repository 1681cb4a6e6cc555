#pragma once
// The ears of the scene, usually on the camera: positioned sounds are heard from its position and panned
// by its orientation. With several enabled listeners the first enabled one is used; with none, sounds are
// heard from the world origin facing +z. The global volume and pause apply to every sound.

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener final : public Behaviour {
public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) = default;

    void OnEnable() override;
    void OnDisable() override;

    // The listener sounds are heard from, or null.
    static AudioListener* Active();

    // Scales every sound; clamped to [0, 1], a value that is not a number counts as 0.
    static float Volume();
    static void SetVolume(float volume);
    // Holds every sound where it is, without stopping it.
    static bool IsPaused();
    static void SetPaused(bool paused);
};

}  // namespace engine
