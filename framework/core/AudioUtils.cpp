/*
 * Plays one-shots, creates audio sources and fades volumes. LerpVolumeOverTime only records a ramp
 * in m_LevelSetters; Update then moves each source a step and drops the ramp once it is done or
 * its source is gone.
 */
#include "framework/core/AudioUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "framework/core/ServiceLookup.h"

namespace Vardex {

void AudioUtils::Play2D(const engine::AudioClipPtr& clip, float volume) {
    if (engine::AudioSource* source = m_2DAudioSource.Get()) source->PlayOneShot(clip, volume);
}

void AudioUtils::Play2DIfPresent(const engine::AudioClipPtr& clip, float volume) {
    if (AudioUtils* audio = ServiceOrWarn<AudioUtils>("AudioUtils")) audio->Play2D(clip, volume);
}

engine::AudioSource* AudioUtils::CreateAudioSource(const std::string& name, engine::Transform* parent,
                                                   const engine::Vector3& localPosition, bool is2D,
                                                   float startVolume, float minDistance) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->GetTransform().SetLocalPosition(localPosition);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->SetVolume(startVolume);
    source->SetSpatialBlend(is2D ? 0.0f : 1.0f);
    source->SetMinDistance(minDistance);
    return source;
}

void AudioUtils::LerpVolumeOverTime(engine::AudioSource* audioSource, float targetVolume, float speed) {
    if (!audioSource) return;
    // The old ramp goes first; two on one source would pull its volume in different directions.
    std::erase_if(m_LevelSetters, [&](const VolumeRamp& r) { return r.source.Get() == audioSource; });
    // A source's volume lives in [0, 1]: a target outside it could never be reached.
    m_LevelSetters.push_back({audioSource, std::clamp(targetVolume, 0.0f, 1.0f), speed});
}

void AudioUtils::Update() {
    const float dt = engine::Time::DeltaTime();
    // The predicate does the work as well as the choosing: erase_if calls it once per ramp, so
    // each source moves one step a frame.
    std::erase_if(m_LevelSetters, [dt](const VolumeRamp& ramp) {
        engine::AudioSource* source = ramp.source.Get();
        if (!source) return true;
        // From 1 toward 0 at speed 0.5, a frame of 0.02 s gives 0.99.
        float volume = engine::Mathf::MoveTowards(source->Volume(), ramp.targetVolume, ramp.speed * dt);
        const bool done = std::fabs(volume - ramp.targetVolume) <= kRampTolerance;
        if (done) volume = ramp.targetVolume;
        source->SetVolume(volume);
        // The exact comparison can hold because a finished ramp sets the target itself: 0.008 on
        // the way to 0 becomes 0.
        if (done && source->Volume() == 0.0f) source->Stop();
        return done;
    });
}

}  // namespace Vardex
