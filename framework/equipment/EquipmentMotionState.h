#pragma once
// One pose of the held item's motion (idle, walking, running, aiming, crouching): how stiff its springs
// are, where it sits, how it bobs with the step cycle, how it drifts with noise, and the kicks played
// when the state is entered and left. An entry offset can hold a different pose for a while first.

#include "engine/math/Vector3.h"
#include "framework/player/Spring.h"
#include "framework/player/SpringForce.h"

namespace Vardex {

class EquipmentMotionState {
public:
    struct OffsetModule {
        bool Enabled = true;
        engine::Vector3 PositionOffset;
        engine::Vector3 RotationOffset;
    };
    struct BobModule {
        bool Enabled = true;
        // Stored; the bob follows the step cycle.
        float BobSpeedMultiplier = 1.0f;
        engine::Vector3 PositionAmplitude{0.35f, 0.5f, 0.0f};
        engine::Vector3 RotationAmplitude{0.35f, 0.5f, 0.0f};
    };
    struct NoiseModule {
        float MaxJitter = 0.0f;
        float NoiseSpeed = 1.0f;
        engine::Vector3 PosNoiseAmplitude;
        engine::Vector3 RotNoiseAmplitude;
    };

    Spring::Data PositionSpring = Spring::Data::Default();
    Spring::Data RotationSpring = Spring::Data::Default();
    bool HasEntryOffset = false;
    float EntryOffsetDuration = 1.0f;
    float LerpToDefaultOffestSpeed = 2.0f;
    OffsetModule EntryOffset;
    OffsetModule Offset;
    BobModule Bob;
    NoiseModule Noise;
    SpringForce EnterForce;
    SpringForce ExitForce;
    SpringForce PosEnterForce;
    SpringForce PosExitForce;
};

}  // namespace Vardex
