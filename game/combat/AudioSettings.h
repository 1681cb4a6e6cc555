#pragma once
// The sound switch: mutes or unmutes the scene's listed audio sources, shows which state it is in with
// a pair of objects (exactly one visible) and keeps the choice in the player record's isSoundEnable. The
// same list is what slow motion re-pitches; muting and pitch are independent. Sources in the list that
// no longer exist are skipped. The on and off buttons of the scene call EnableSound and DisableSound.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class AudioSettings : public engine::Behaviour {
public:
    // The sources the switch mutes and slow motion re-pitches (setting).
    std::vector<engine::Ref<engine::AudioSource>> sceneAudioSrcs;
    // Shown while sound is on, and while it is off (settings).
    engine::Ref<engine::GameObject> audioEnableUI;
    engine::Ref<engine::GameObject> audioDisableUI;
    bool isSoundEnable = true;

    // Takes the stored switch (creating the record with this component's flag when there is none) and
    // applies it.
    void Awake() override;

    void EnableSound();
    void DisableSound();
    // Replaces the list with every audio source in the loaded scenes at this moment.
    void SetAllAudioSourceInTheScene();
    // Sets the pitch of every listed source that still exists; sources not in the list keep theirs.
    void SlowMotionAudio(float slowFactor);

private:
    void SetSound(bool on);
};
