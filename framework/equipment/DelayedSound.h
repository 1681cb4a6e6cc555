#pragma once
// A sound to play some seconds after a trigger (a wield's clicks and rattles), and the same sound
// waiting in a queue for its game time. The delay is drawn when the sound is queued.

#include "engine/math/Vector2.h"
#include "framework/core/SoundPlayer.h"

namespace Vardex {

struct DelayedSound {
    SoundPlayer Sound;
    // Seconds; equal ends give that delay, otherwise a uniform draw between the ends' absolute values.
    engine::Vector2 DelayRange;

    float GetDelay() const;
};

struct QueuedSound {
    DelayedSound Sound;
    float PlayTime = 0.0f;  // game time

    QueuedSound() = default;
    QueuedSound(const DelayedSound& sound, float playTime) : Sound(sound), PlayTime(playTime) {}
};

}  // namespace Vardex
