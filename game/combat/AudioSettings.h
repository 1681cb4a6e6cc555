#pragma once
// The scene's list of audio sources that the sound switch mutes and slow motion re-pitches. Only the list
// and the re-pitch live here for now; the sound switch (the player record's isSoundEnable, its on and off
// buttons) grows on this class with the progression module.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class AudioSettings : public engine::Behaviour {
public:
    // The sources the switch mutes and slow motion re-pitches (setting).
    std::vector<engine::Ref<engine::AudioSource>> sceneAudioSrcs;

    // Sets the pitch of every listed source that still exists; sources not in the list keep theirs.
    void SlowMotionAudio(float slowFactor);
};
