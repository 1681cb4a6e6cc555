/*
 * Forwards to the AudioSystem singleton: enabling and disabling a listener adds it to or removes
 * it from the system's list, while the static volume and pause calls work on values kept there,
 * with or without a listener.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::OnEnable() {
    AudioSystem::Get().AddListener(*this);
}
void AudioListener::OnDisable() {
    AudioSystem::Get().RemoveListener(*this);
}

AudioListener* AudioListener::Active() {
    return AudioSystem::Get().ActiveListener();
}

float AudioListener::Volume() {
    return AudioSystem::Get().ListenerVolume();
}
void AudioListener::SetVolume(float volume) {
    AudioSystem::Get().SetListenerVolume(volume);
}
bool AudioListener::IsPaused() {
    return AudioSystem::Get().ListenerPaused();
}
void AudioListener::SetPaused(bool paused) {
    AudioSystem::Get().SetListenerPaused(paused);
}

}  // namespace engine
