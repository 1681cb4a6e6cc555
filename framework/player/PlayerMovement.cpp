/*
 * Update moves the capsule with the velocity prepared on the previous frame, handles a landing,
 * then computes the velocity for the next move through UpdateGrounded or UpdateAirborne. The Try
 * methods run when Run, Jump or Crouch is requested and may change state themselves: TryJump sets
 * the takeoff speed, and the crouch pair resizes the capsule. m_DesiredVelocityLocal links all of
 * these. m_PreviouslyGrounded must keep last frame's state until Update ends, since both landing
 * and walking off an edge are detected by it.
 */
#include "framework/player/PlayerMovement.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Vardex {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {
// Running needs at least this much stamina to start.
constexpr float kMinRunStamina = 15.0f;
// Below this squared target speed the player counts as standing (for walking).
constexpr float kWalkSpeedSqr = 0.05f;
// How fast the step length grows toward its target, per second.
constexpr float kStepLengthGrowth = 0.6f;
// How fast the slide velocity dies away once the player moves or leaves the steep ground, per second.
constexpr float kSlideDecay = 10.0f;
// The ground ray at creation: from this far above the player, this far down.
constexpr float kGroundRayLift = 1.0f;
constexpr float kGroundRayLength = 3.0f;
}  // namespace

// Looks the controller up once and caches it in m_Controller. The const getters read just that
// cache, so without a controller in it they report not grounded, zero velocity and a slope limit
// of 0.
engine::CharacterController* PlayerMovement::Controller() {
    if (engine::CharacterController* cc = m_Controller.Get()) return cc;
    engine::CharacterController* found = GetComponent<engine::CharacterController>();
    m_Controller = found;
    return found;
}

bool PlayerMovement::IsGrounded() const {
    const engine::CharacterController* cc = m_Controller.Get();
    return cc && cc->IsGrounded();
}

Vector3 PlayerMovement::Velocity() const {
    const engine::CharacterController* cc = m_Controller.Get();
    return cc ? cc->Velocity() : Vector3::zero;
}

float PlayerMovement::SlopeLimit() const {
    const engine::CharacterController* cc = m_Controller.Get();
    return cc ? cc->SlopeLimit() : 0.0f;
}

void PlayerMovement::Awake() {
    // Taken before any crouch changes the capsule; TryUncrouch returns to this height.
    if (engine::CharacterController* cc = Controller()) m_DefaultHeight = cc->Height();
    PlaceOnGround();
}

// The player starts standing on whatever is below it (its own colliders do not count).
void PlayerMovement::PlaceOnGround() {
    engine::Transform& t = GetTransform();
    const Vector3 down = -t.Up();
    // The ray starts 1 above the origin and is 3 long, so it finds ground up to 2 below the
    // origin, and also ground the player is slightly sunk into.
    const std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(t.Position() - down * kGroundRayLift, down, kGroundRayLength,
                                    engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore);
    for (const engine::RaycastHit& hit : hits) {
        const engine::Collider* collider = hit.collider.Get();
        if (!collider || collider->GetTransform().IsChildOf(t)) continue;
        t.SetPosition(hit.point + Vector3::up * kGroundPlacementGap);
        return;
    }
}

void PlayerMovement::Start() {
    Vardex::Player* player = Player();
    if (!player) return;
    // The approvers use Player() unchecked, so they are registered only after it has been found
    // here.
    player->Run.AddStartTryer({this, &PlayerMovement::TryRun});
    player->Jump.AddStartTryer({this, &PlayerMovement::TryJump});
    player->Crouch.AddStartTryer({this, &PlayerMovement::TryCrouch});
    player->Crouch.AddStopTryer({this, &PlayerMovement::TryUncrouch});
    player->IsGrounded.AddChangeListener({this, &PlayerMovement::OnGroundingStateChanged});
    player->Death.AddListener({this, &PlayerMovement::OnDeath});
}

void PlayerMovement::Update() {
    Vardex::Player* player = Player();
    engine::CharacterController* cc = Controller();
    if (!player || !cc) return;
    const float dt = engine::Time::DeltaTime();
    const engine::Transform& t = GetTransform();
    // What gravity takes off this frame's rise, so a fall follows the exact parabola at any frame rate.
    const float gravityDrop = 0.5f * m_Gravity * dt * dt;

    Vector3 displacement;
    if (cc->IsGrounded()) {
        const Vector3 w = t.TransformDirection(m_DesiredVelocityLocal);
        // During a jump the real vertical speed is used so the capsule can lift off. Otherwise a
        // fixed downward push replaces it, so the capsule follows descending ground instead of
        // leaving it.
        const float v = player->Jump.Active() ? dt * w.y - gravityDrop : -m_AntiBumpFactor;
        displacement = Vector3{dt * w.x, v, dt * w.z};
    } else {
        displacement = t.TransformDirection(m_DesiredVelocityLocal) * dt;
        displacement.y -= gravityDrop;
    }
    m_CollisionFlags = cc->Move(displacement);

    // Touching ground after a frame that ended ungrounded is a landing.
    if (engine::HasFlag(m_CollisionFlags, engine::CollisionFlags::Below) && !m_PreviouslyGrounded) {
        const bool wasJumping = player->Jump.Active();
        // The jump has to end before the grounded check below, or UpdateGrounded would be skipped
        // on the landing frame.
        if (wasJumping) player->Jump.ForceStop();
        // Sent before the velocity is shortened below, so listeners get the full impact speed,
        // about 6.3 after falling 1 unit at gravity 20.
        player->FallImpact.Send(std::fabs(m_DesiredVelocityLocal.y));
        m_LastLandTime = engine::Time::GameTime();
        // After a jump the leftover velocity is cut to length 1: (0, -6, 2.5) becomes about (0,
        // -0.92, 0.38). The player so lands with little forward speed and has to build it up
        // again.
        if (wasJumping && m_DesiredVelocityLocal.SqrMagnitude() > 1.0f)
            m_DesiredVelocityLocal = m_DesiredVelocityLocal.Normalized();
    }

    const Vector3 target = CalcTargetVelocity(player->MoveInput.Get());
    if (cc->IsGrounded()) {
        // While Jump is active on the ground, easing toward a flat target would eat the takeoff
        // speed.
        if (!player->Jump.Active()) UpdateGrounded(*player, dt, target);
    } else {
        UpdateAirborne(*player, dt, target);
    }

    // A change here runs OnGroundingStateChanged, which ends Walk and Run when the ground is lost.
    player->IsGrounded.Set(cc->IsGrounded());
    player->Velocity.Set(cc->Velocity());
    m_PreviouslyGrounded = cc->IsGrounded();
}

Vector3 PlayerMovement::CalcTargetVelocity(Vector2 input) {
    // Diagonal input (1, 1) shrinks to about (0.71, 0.71), so it is no faster than straight input;
    // a half-pressed stick keeps its smaller value.
    if (input.SqrMagnitude() > 1.0f) input = input.Normalized();
    if (!(input.SqrMagnitude() > 0.0f)) return Vector3::zero;
    Vardex::Player& player = *Player();
    // Backward input wins over sideways, and any sideways part selects the side speed even when
    // moving forward.
    float speed = input.y < 0.0f ? m_BackSpeed : (input.x != 0.0f ? m_SideSpeed : m_ForwardSpeed);
    // Backward movement never runs.
    if (player.Run.Active() && input.y >= 0.0f && (speed == m_ForwardSpeed || speed == m_SideSpeed))
        speed = m_RunSpeed;
    if (player.Crouch.Active()) speed *= m_CrouchSpeedMult;
    return Vector3{input.x, 0.0f, input.y} * (speed * player.MovementSpeedFactor.Get());
}

void PlayerMovement::UpdateGrounded(Vardex::Player& player, float dt, Vector3 target) {
    // The normal is zero until a first contact is reported; that counts as flat ground.
    const bool hasNormal = m_SurfaceNormal.SqrMagnitude() > 0.0f;
    const float slope = hasNormal ? Vector3::Angle(Vector3::up, m_SurfaceNormal) : 0.0f;
    const float limit = SlopeLimit();
    // A slope of 22.5 degrees under a limit of 45 reads the curve at 0.5.
    target = target * m_SlopeSpeedMult.Evaluate(limit > 0.0f ? slope / limit : 0.0f);

    const float s = target.SqrMagnitude();
    // Closes a fraction of the gap to the target: at 0.02 s, 0.1 with acceleration 5 or 0.16 with
    // damping 8 once the target is zero. The clamp keeps a long frame from overshooting. The
    // target has no vertical part, so leftover fall speed fades here too.
    const float k = Mathf::Clamp01((s > 0.0f ? m_Acceleration : m_Damping) * dt);
    m_DesiredVelocityLocal += (target - m_DesiredVelocityLocal) * k;

    const bool running = player.Run.Active(), crouching = player.Crouch.Active();
    // Walk covers moving on the ground without Run or Crouch. The threshold is squared, so it
    // means a speed of about 0.22.
    if (s > kWalkSpeedSqr && !player.Walk.Active() && !running && !crouching)
        player.Walk.ForceStart();
    else if (player.Walk.Active() && (s < kWalkSpeedSqr || running || crouching))
        player.Walk.ForceStop();

    // Starting a run takes 15 stamina but it lasts until 0, so a tired player does not flicker
    // between running and walking.
    if (player.Run.Active() && (s == 0.0f || player.MoveInput.Get().y < 0.0f || player.Stamina.Get() == 0.0f))
        player.Run.ForceStop();

    if (m_EnableSliding) {
        // Normal plus down points downhill: on a 40 degree slope it is about 0.64 sideways and
        // -0.23 vertically, so steeper ground pulls harder.
        if (slope > m_SlideTreeshold && player.MoveInput.Get().SqrMagnitude() == 0.0f)
            m_SlideVelocity += (m_SurfaceNormal + Vector3::down) * (m_SlideSpeed * dt);
        else
            m_SlideVelocity = Vector3::Lerp(m_SlideVelocity, Vector3::zero, Mathf::Clamp01(dt * kSlideDecay));
        // The slide is kept in world space and must be turned into the local frame before it is
        // added.
        m_DesiredVelocityLocal += GetTransform().InverseTransformDirection(m_SlideVelocity);
    }

    UpdateStepCycle(player, dt);
}

void PlayerMovement::UpdateStepCycle(Vardex::Player& player, float dt) {
    // Distance comes from the desired velocity, not from the actual move, so pushing against a
    // wall still counts as steps.
    m_DistMovedSinceLastCycleEnded += m_DesiredVelocityLocal.Magnitude() * dt;
    const float targetLength = player.Crouch.Active() ? m_CrouchStepLength
                               : player.Run.Active()  ? m_RunStepLength
                                                      : m_StepLength;
    // From 0, a step length of 1.2 takes 2 seconds to reach, so the first steps are short.
    m_CurrentStepLength = Mathf::MoveTowards(m_CurrentStepLength, targetLength, kStepLengthGrowth * dt);
    // A step of no length has no cycle (and nothing to divide by).
    if (!(m_CurrentStepLength > 0.0f)) {
        player.MoveCycle.Set(0.0f);
        return;
    }
    if (m_DistMovedSinceLastCycleEnded > m_CurrentStepLength) {
        // Subtracting keeps the remainder: 1.25 moved with a step of 1.2 starts the next cycle at
        // 0.05.
        m_DistMovedSinceLastCycleEnded -= m_CurrentStepLength;
        player.MoveCycleEnded.Send();
    }
    player.MoveCycle.Set(m_DistMovedSinceLastCycleEnded / m_CurrentStepLength);
}

void PlayerMovement::UpdateAirborne(Vardex::Player& player, float dt, const Vector3& target) {
    // Walked off an edge: the fall starts from rest.
    if (m_PreviouslyGrounded && !player.Jump.Active()) m_DesiredVelocityLocal.y = 0.0f;
    // Added on top instead of eased toward, so takeoff momentum stays. Full forward input at speed
    // 2.5 gains 2.5 * 5 * 0.15 = 1.875 per second.
    m_DesiredVelocityLocal += target * (m_Acceleration * m_AirborneControl * dt);
    m_DesiredVelocityLocal.y -= m_Gravity * dt;
}

bool PlayerMovement::TryRun() {
    Vardex::Player& player = *Player();
    if (!m_EnableRunning || player.Stamina.Get() < kMinRunStamina) return false;
    return player.MoveInput.Get().y >= 0.0f && player.IsGrounded.Get() && !player.Crouch.Active() &&
           !player.Aim.Active();
}

bool PlayerMovement::TryJump() {
    Vardex::Player& player = *Player();
    // A jump request while crouched is spent on trying to stand up; jumping takes another request.
    if (player.Crouch.Active()) {
        player.Crouch.TryStop();
        return false;
    }
    if (!m_EnableJumping || !IsGrounded() || !(engine::Time::GameTime() > m_LastLandTime + m_JumpTimer))
        return false;
    // The speed that rises exactly m_JumpHeight: sqrt(2 * 20 * 1) is about 6.32. The next Update
    // turns it into movement.
    m_DesiredVelocityLocal.y = std::sqrt(2.0f * m_Gravity * m_JumpHeight);
    return true;
}

bool PlayerMovement::TryCrouch() {
    const float now = engine::Time::GameTime();
    if (!m_EnableCrouching) return false;
    // Zero means no crouch has happened yet. Later the same field times both directions: a crouch
    // sets it 0.3 s ahead, which blocks standing up until then, and standing up sets it to the
    // current time.
    if (m_NextTimeCanCrouch != 0.0f && now <= m_NextTimeCanCrouch) return false;
    if (!IsGrounded() || Player()->Run.Active()) return false;
    SetHeight(m_CrouchHeight);
    m_NextTimeCanCrouch = now + m_CrouchDuration;
    return true;
}

bool PlayerMovement::TryUncrouch() {
    const float now = engine::Time::GameTime();
    // The room needed is the height gained, 2.0 - 1.0 = 1.0 by default, swept from the still
    // crouched capsule; under a low ceiling the player stays down.
    if (DoCollisionCheck(true, std::fabs(m_DefaultHeight - m_CrouchHeight)) || now <= m_NextTimeCanCrouch)
        return false;
    SetHeight(m_DefaultHeight);
    m_NextTimeCanCrouch = now;
    return true;
}

void PlayerMovement::OnGroundingStateChanged(bool isGrounded) {
    if (isGrounded) return;
    Vardex::Player& player = *Player();
    player.Walk.ForceStop();
    player.Run.ForceStop();
}

void PlayerMovement::SetHeight(float height) {
    engine::CharacterController* cc = Controller();
    if (!cc) return;
    cc->SetHeight(height);
    // The center sits at half the height, so the bottom stays at the origin: height 1.0 gives
    // center 0.5.
    cc->SetCenter(Vector3::up * (height / 2.0f));
}

bool PlayerMovement::DoCollisionCheck(bool checkAbove, float maxDistance) {
    engine::RaycastHit hit;
    return DoCollisionCheck(checkAbove, maxDistance, hit);
}

// The sphere starts inside the capsule (its top or bottom sphere): a cast skips what overlaps its start,
// so a sphere starting at the very top would miss a ceiling less than a radius above the head.
bool PlayerMovement::DoCollisionCheck(bool checkAbove, float maxDistance, engine::RaycastHit& hit) {
    engine::CharacterController* cc = Controller();
    if (!cc) return false;
    const float radius = cc->Radius();
    // A capsule is at least two radii tall; the clamp keeps the top sphere from starting below the
    // bottom one. Height 2 and radius 0.5 put it at 1.5.
    const float height = Mathf::Max(cc->Height(), 2.0f * radius);
    const Vector3 origin = GetTransform().Position() + Vector3::up * (checkAbove ? height - radius : radius);
    return engine::Physics::SphereCast(origin, radius, checkAbove ? Vector3::up : Vector3::down, hit,
                                       maxDistance, m_ObstacleCheckMask,
                                       engine::QueryTriggerInteraction::Ignore);
}

void PlayerMovement::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    // The latest contact wins and stays until the next one, also while airborne.
    m_SurfaceNormal = hit.normal;
}

}  // namespace Vardex
