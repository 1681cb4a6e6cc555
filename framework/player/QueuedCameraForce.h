#pragma once
// A DelayedCameraForce waiting in a queue for its game time to come.

#include "framework/player/DelayedCameraForce.h"

namespace Vardex {

struct QueuedCameraForce {
    DelayedCameraForce DelayedForce;
    float PlayTime = 0.0f;  // game time

    QueuedCameraForce() = default;
    QueuedCameraForce(const DelayedCameraForce& force, float playTime)
        : DelayedForce(force), PlayTime(playTime) {}
};

}  // namespace Vardex
