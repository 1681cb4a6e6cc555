/*
 * Lets an animation event play a random footstep clip, by registering the method under a name when
 * the program starts.
 */
#include "game/combat/ZombieFootstepsSoundTrigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/math/Random.h"

namespace {
const bool registered =
    engine::Messages::Register<&ZombieFootstepsSoundTrigger::TriggerFootstepSound>("TriggerFootstepSound");
}

ZombieFootstepsSoundTrigger::~ZombieFootstepsSoundTrigger() = default;

void ZombieFootstepsSoundTrigger::TriggerFootstepSound() {
    engine::AudioSource* source = FootstepsSrc.Get();
    // Without a source or clips a step is silent, which also keeps the index below from reaching
    // into an empty list.
    if (!source || FootstepsSounds.empty()) return;
    source->SetVolume(engine::Random::Range(0.75f, 1.0f));
    source->SetPitch(engine::Random::Range(0.85f, 1.2f));
    source->PlayOneShot(FootstepsSounds[engine::Random::Range(0, static_cast<int>(FootstepsSounds.size()))]);
}
