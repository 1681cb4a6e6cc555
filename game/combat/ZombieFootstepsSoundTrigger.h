#pragma once
// The zombie's footfalls: the walk animation calls TriggerFootstepSound at each step, which plays one of
// the clips at a slightly random volume and pitch.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

class ZombieFootstepsSoundTrigger : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> FootstepsSrc;
    std::vector<engine::AudioClipPtr> FootstepsSounds;

    // Out of line, so that the .cpp (which makes TriggerFootstepSound callable by name) is always linked.
    ~ZombieFootstepsSoundTrigger() override;

    void TriggerFootstepSound();
};
