#pragma once
// The framework's first-person character controller. It sits on the player's root next to the engine's
// capsule CharacterController, reads MoveInput every frame, and moves the capsule: walking, running,
// crouching, jumping, air control, sliding down steep ground and the step cycle. It owns the approvers of
// Run, Jump and Crouch and publishes IsGrounded, Velocity, FallImpact, MoveCycle and MoveCycleEnded on the
// player's bus; Walk is started and stopped by force. Velocities live in the player's local frame
// (x right, y up, z forward) until the capsule is moved.
//
// Falling is integrated exactly for constant gravity, so a jump reaches the same height and lands at the
// same time whatever the frame rate.

#include "engine/math/AnimationCurve.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "framework/core/PlayerComponent.h"

namespace Vardex {

class PlayerMovement : public PlayerComponent {
public:
    // How far above the ground the player is placed when it is created.
    static constexpr float kGroundPlacementGap = 0.08f;

    engine::Ref<engine::CharacterController> m_Controller;
    int m_ObstacleCheckMask = engine::Physics::AllLayers;
    float m_Acceleration = 5.0f;      // 0 to 20
    float m_Damping = 8.0f;           // 0 to 20
    float m_AirborneControl = 0.15f;  // 0 to 1
    float m_StepLength = 1.2f;        // 0 to 3
    float m_ForwardSpeed = 2.5f;      // 0 to 10
    float m_BackSpeed = 2.5f;         // 0 to 10
    float m_SideSpeed = 2.5f;         // 0 to 10
    // Speed factor over (slope angle / slope limit).
    engine::AnimationCurve m_SlopeSpeedMult = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    // Downward push per grounded frame (a distance, not a speed) that keeps the capsule on the ground.
    float m_AntiBumpFactor = 1.0f;
    bool m_EnableRunning = true;
    float m_RunSpeed = 4.5f;       // 1 to 10
    float m_RunStepLength = 1.9f;  // 0 to 3
    bool m_EnableJumping = true;
    float m_JumpHeight = 1.0f;  // 0 to 3
    float m_JumpTimer = 0.3f;   // 0 to 1.5: seconds after a landing before the next jump
    bool m_EnableCrouching = false;
    float m_CrouchSpeedMult = 0.7f;   // 0 to 1
    float m_CrouchStepLength = 0.8f;  // 0 to 3
    float m_CrouchHeight = 1.0f;      // 0 to 2
    float m_CrouchDuration = 0.3f;    // 0 to 1: the least time a crouch lasts
    bool m_EnableSliding = false;
    float m_SlideTreeshold = 32.0f;  // 20 to 90 degrees
    float m_SlideSpeed = 15.0f;      // 0 to 50
    float m_Gravity = 20.0f;         // 0 to 100

    bool IsGrounded() const;
    engine::Vector3 Velocity() const;
    float SlopeLimit() const;
    const engine::Vector3& SurfaceNormal() const noexcept { return m_SurfaceNormal; }
    float DefaultHeight() const noexcept { return m_DefaultHeight; }
    // The desired velocity in the player's local frame (y is the vertical speed).
    const engine::Vector3& DesiredVelocityLocal() const noexcept { return m_DesiredVelocityLocal; }

    // Capsule height; it keeps standing on the object's origin.
    void SetHeight(float height);
    // Whether a sphere of the capsule's radius, swept up from the capsule's top sphere (or down from its
    // bottom sphere) over maxDistance, hits anything on m_ObstacleCheckMask (triggers ignored).
    bool DoCollisionCheck(bool checkAbove, float maxDistance);
    bool DoCollisionCheck(bool checkAbove, float maxDistance, engine::RaycastHit& hit);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

private:
    engine::CharacterController* Controller();
    void PlaceOnGround();
    engine::Vector3 CalcTargetVelocity(engine::Vector2 input);
    void UpdateGrounded(Vardex::Player& player, float dt, engine::Vector3 target);
    void UpdateAirborne(Vardex::Player& player, float dt, const engine::Vector3& target);
    void UpdateStepCycle(Vardex::Player& player, float dt);

    bool TryRun();
    bool TryJump();
    bool TryCrouch();
    bool TryUncrouch();
    void OnGroundingStateChanged(bool isGrounded);
    void OnDeath() { m_DesiredVelocityLocal = engine::Vector3::zero; }

    engine::Vector3 m_SurfaceNormal;
    float m_DefaultHeight = 2.0f;
    engine::Vector3 m_DesiredVelocityLocal;
    engine::Vector3 m_SlideVelocity;
    engine::CollisionFlags m_CollisionFlags = engine::CollisionFlags::None;
    bool m_PreviouslyGrounded = true;
    float m_LastLandTime = 0.0f;
    float m_NextTimeCanCrouch = 0.0f;
    float m_DistMovedSinceLastCycleEnded = 0.0f;
    float m_CurrentStepLength = 0.0f;
};

}  // namespace Vardex
