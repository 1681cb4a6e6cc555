#pragma once
// A camera rotation force to play some seconds after a trigger (an equipment action's kick).

#include "framework/player/SpringForce.h"

namespace Vardex {

struct DelayedCameraForce {
    float Delay = 0.0f;  // seconds
    SpringForce Force = SpringForce::Default();
};

}  // namespace Vardex
