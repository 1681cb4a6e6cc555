/*
 * Init prepares the component once, and each Play then reuses the same audio source and particle
 * systems. The systems are held by Ref, and Play passes over those that no longer resolve.
 */
#include "framework/core/SurfaceEffect.h"

#include "engine/core/Debug.h"
#include "engine/core/Lifetime.h"

namespace Vardex {

void SurfaceEffect::Init(const SoundPlayer& audioEffect, const engine::GameObject* visualEffect,
                         bool spatializeAudio) {
    if (m_Initialized) return;
    m_Audio = audioEffect;
    auto* source = GetGameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->SetSpatialBlend(1.0f);
    source->spatialize = spatializeAudio;
    m_AudioSource = source;
    // The visual must be in place before the search below, or its particle systems would be
    // missing from m_Particles.
    if (visualEffect) engine::Instantiate(visualEffect, &GetTransform(), false);
    m_Particles.clear();
    for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>(true))
        m_Particles.emplace_back(ps);
    m_Initialized = true;
}

void SurfaceEffect::Play(float audioVolume) {
    if (!m_Initialized) {
        engine::Debug::LogError("Trying to play a surface effect, but it's not initialized!");
        return;
    }
    m_Audio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.Get(), audioVolume);
    for (const engine::Ref<engine::ParticleSystem>& particles : m_Particles) {
        if (engine::ParticleSystem* ps = particles.Get()) {
            // Clearing first removes particles left from the last use. Both calls pass false
            // because m_Particles already lists nested systems one by one.
            ps->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
            ps->Play(false);
        }
    }
}

}  // namespace Vardex
