#pragma once
// On each held item: how it moves in the view. Where its pivot sits, how much the look and strafing sway
// it, the kicks of landing and of each step, and one motion state per movement state.

#include "engine/math/Vector3.h"
#include "framework/core/FPEquipmentComponent.h"
#include "framework/equipment/EquipmentMotionState.h"
#include "framework/player/SpringForce.h"

namespace Vardex {

class EquipmentPhysics : public FPEquipmentComponent {
public:
    // Stored for tools; the motion does not read it.
    enum class StateType {
        None = 0,
        Idle = 5,
        Walk = 10,
        Crouch = 12,
        Run = 15,
        Aim = 20,
        OnLadder = 25,
        Retraction = 30
    };

    struct BaseSettings {
        engine::Vector3 PivotPosition{-0.006f, -0.1715f, 0.4f};
        engine::Vector3 BasePosOffset;
        engine::Vector3 BaseRotOffset;  // degrees
    };
    struct InputModule {
        float LookInputMultiplier = 1.0f;
        float MaxLookInput = 20.0f;
    };
    struct SwayModule {
        bool Enabled = true;
        float AimMultiplier = 0.2f;
        engine::Vector3 LookPositionSway;
        engine::Vector3 LookRotationSway;
        engine::Vector3 FallSway;
        engine::Vector3 StrafePositionSway;
        engine::Vector3 StrafeRotationSway;
        SpringForce JumpForce;
    };
    struct FallImpactModule {
        bool Enabled = true;
        SpringForce PositionForce;
        SpringForce RotationForce;
    };
    struct StepForceModule {
        bool Enabled = true;
        SpringForce PositionForce;
        SpringForce RotationForce;
    };

    BaseSettings GeneralSettings;
    InputModule Input;
    SwayModule Sway;
    FallImpactModule FallImpact;
    StepForceModule WalkStepForce;
    StepForceModule CrouchStepForce;
    StepForceModule RunStepForce;
    EquipmentMotionState IdleState;
    EquipmentMotionState WalkState;
    EquipmentMotionState RunState;
    EquipmentMotionState AimState;
    EquipmentMotionState CrouchState;
};

}  // namespace Vardex
