#pragma once
// How far one movement state (walking, crouching, running, aiming) bobs the first-person camera: the
// amplitudes of the position and rotation head-bob springs' drive, and for the aim bob its own speed.

#include "engine/math/Vector3.h"

namespace Vardex {

struct CameraHeadBob {
    engine::Vector3 PosAmplitude{0.35f, 0.5f, 0.0f};
    engine::Vector3 RotationAmplitude{0.35f, 0.5f, 0.0f};
    // Phase per second of the aim bob (range 0.1 to 100); the other bobs follow the step cycle.
    float HeadBobSpeed = 1.0f;
};

}  // namespace Vardex
