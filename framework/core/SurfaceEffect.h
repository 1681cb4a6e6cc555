#pragma once
// The component on a pooled surface effect: its own audio source and sound, and the particle systems of
// its visual. Play sounds the sound once and restarts every particle system from the beginning.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/SoundPlayer.h"

namespace Vardex {

class SurfaceEffect : public engine::Behaviour {
public:
    // Once: adds a fully 3D audio source (with the spatializer if asked), puts a copy of the visual
    // template (if any) under this object at its pose and collects the particle systems below.
    void Init(const SoundPlayer& audioEffect, const engine::GameObject* visualEffect, bool spatializeAudio);
    // Logs an error and does nothing before Init.
    void Play(float audioVolume);

    bool IsInitialized() const noexcept { return m_Initialized; }
    engine::AudioSource* AudioSource() const { return m_AudioSource.Get(); }
    const std::vector<engine::Ref<engine::ParticleSystem>>& Particles() const { return m_Particles; }

private:
    SoundPlayer m_Audio;
    std::vector<engine::Ref<engine::ParticleSystem>> m_Particles;
    engine::Ref<engine::AudioSource> m_AudioSource;
    bool m_Initialized = false;
};

}  // namespace Vardex
