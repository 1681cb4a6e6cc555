#pragma once
// Footstep and landing effects: at every completed step (MoveCycleEnded) of a moving player, the surface
// under the feet plays its soft (walking, crouching) or hard (running) footstep; a landing at or above
// m_FallImpactThreeshold plays its fall-impact effect. The surface and its effect come from the scene's
// SurfaceManager; without one nothing plays.

#include "engine/physics/RaycastHit.h"
#include "framework/core/PlayerComponent.h"

namespace Vardex {

class PlayerFootsteps : public PlayerComponent {
public:
    // A step of a player slower than this (squared speed) makes no sound.
    static constexpr float kMinStepSpeedSqr = 0.1f;
    // The ground ray starts this far above the feet.
    static constexpr float kGroundRayLift = 0.1f;

    int m_GroundMask = ~0;
    float m_RaycastDistance = 0.2f;       // 0 to 1
    float m_FallImpactThreeshold = 3.0f;  // 0 to 10: landing speed from which a landing effect plays
    float m_WalkVolume = 1.0f;
    float m_CrouchVolume = 1.0f;
    float m_RunVolume = 1.0f;

    // The ground right under the feet.
    bool CheckGround(engine::RaycastHit& hit) const;

    void Start() override;

private:
    void PlayFootstep();
    void On_FallImpact(float fallImpactSpeed);
};

}  // namespace Vardex
