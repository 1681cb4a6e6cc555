/*
 * Keeps a source's settings in range and turns its play, pause and stop calls into voice requests
 * to the AudioSystem. The source holds only slot numbers, with -1 for none: firstVoice_ heads a
 * list linked through the system's voices, and mainVoice_ is the voice Play made. The system
 * updates both when voices finish. Changed settings are not sent on; the system reads them as it
 * builds each snapshot.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

namespace engine {
namespace {

// Every rule below reads "not a number" as the lowest allowed value.
float AtLeastZero(float v) {
    return v > 0.0f ? v : 0.0f;
}
float ZeroToOne(float v) {
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

}  // namespace

// The voice slots and destroyWhenDone_ keep their defaults: a voice belongs to one source, and a
// copy sharing the list would act on the other's sounds.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      spatialize(other.spatialize),
      bypassEffects(other.bypassEffects),
      bypassListenerEffects(other.bypassListenerEffects),
      bypassReverbZones(other.bypassReverbZones),
      volume_(other.volume_),
      pitch_(other.pitch_),
      spatialBlend_(other.spatialBlend_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_) {}

AudioSource::~AudioSource() {
    destroyWhenDone_ = false;
    if (firstVoice_ >= 0) AudioSystem::Get().StopVoices(*this);
}

void AudioSource::SetVolume(float volume) {
    volume_ = ZeroToOne(volume);
}
void AudioSource::SetPitch(float pitch) {
    pitch_ = AtLeastZero(pitch);
}
void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = ZeroToOne(blend);
}
void AudioSource::SetMinDistance(float distance) {
    minDistance_ = AtLeastZero(distance);
}
void AudioSource::SetMaxDistance(float distance) {
    maxDistance_ = AtLeastZero(distance);
}

void AudioSource::Awake() {
    // Called for its side effect: the first Get() constructs the system.
    AudioSystem::Get();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // Cleared before Stop, which would otherwise ask for the object's destruction while it may
    // already be under way.
    destroyWhenDone_ = false;
    Stop();
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("Can't play a disabled audio source: " + Name());
        return;
    }
    if (!clip) return;
    AudioSystem& system = AudioSystem::Get();
    // Stops only the clip, not the one-shots. The freed slot is the next one handed out, so a
    // restart succeeds even when all voices are in use.
    if (mainVoice_ >= 0) system.StopVoice(*this, mainVoice_);
    mainVoice_ = system.StartVoice(*this, clip, false, 1.0f);
}

void AudioSource::Stop() {
    if (firstVoice_ >= 0) AudioSystem::Get().StopVoices(*this);
    // FinishVoice removes a temporary object only when its sound runs out, so one stopped by hand
    // is removed here. The flag is cleared first so that a Stop reached through Destroy does not
    // ask again.
    if (destroyWhenDone_ && !GetGameObject().IsDestroyed()) {
        destroyWhenDone_ = false;
        Destroy(&GetGameObject());
    }
}

void AudioSource::Pause() {
    if (firstVoice_ >= 0) AudioSystem::Get().PauseVoices(*this, true);
}

void AudioSource::UnPause() {
    if (firstVoice_ >= 0) AudioSystem::Get().PauseVoices(*this, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clipToPlay, float volumeScale) {
    if (!clipToPlay) {
        Debug::LogWarning("PlayOneShot was given no clip: " + Name());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("Can't play a disabled audio source: " + Name());
        return;
    }
    // The slot is not kept, so a one-shot is reached only through the voice list and does not
    // count for Time().
    AudioSystem::Get().StartVoice(*this, clipToPlay, true, AtLeastZero(volumeScale));
}

AudioSource* AudioSource::PlayClipAtPoint(const AudioClipPtr& clipToPlay, const Vector3& position,
                                          float volume) {
    if (!clipToPlay) {
        Debug::LogWarning("PlayClipAtPoint was given no clip");
        return nullptr;
    }
    GameObject* object = GameObject::Create("One shot audio");
    object->GetTransform().SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    // Set after AddComponent, so an OnEnable that runs while the component is added finds no clip;
    // the Play below starts the one voice.
    source->clip = clipToPlay;
    source->SetSpatialBlend(1.0f);
    source->SetVolume(volume);
    source->destroyWhenDone_ = true;
    source->Play();
    // Play returns nothing, so an empty voice list is the sign of failure. No voice would then end
    // and remove the object.
    if (source->firstVoice_ < 0) {
        Destroy(object);  // every voice was in use
        return nullptr;
    }
    return source;
}

bool AudioSource::IsPlaying() const {
    return firstVoice_ >= 0 && AudioSystem::Get().IsPlaying(*this);
}

float AudioSource::Time() const {
    // The position comes from the last status applied, so it moves once per frame at most.
    return mainVoice_ >= 0 ? AudioSystem::Get().VoiceTime(mainVoice_) : 0.0f;
}

}  // namespace engine
