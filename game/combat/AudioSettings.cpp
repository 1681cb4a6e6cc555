#include "game/combat/AudioSettings.h"

void AudioSettings::SlowMotionAudio(float slowFactor) {
    for (const auto& source : sceneAudioSrcs)
        if (engine::AudioSource* s = source.Get()) s->SetPitch(slowFactor);
}
