/*
 * Builds a Root, Pivot, Model chain under the rig and moves the pivot through two springs. Each
 * FixedUpdate chooses a motion state, collects its offset, bob and noise in m_StatePosition and
 * m_StateRotation and passes the sums to the springs as forces; sway and the kicks of player
 * events go to the springs directly. LateUpdate takes the springs' frame step. Awake must find the
 * rig first, which m_Ready records. A newly selected item resets the motion, rebuilds the rig and
 * the springs, and clears m_CurrentState, which may point into the old item's EquipmentPhysics.
 */
#include "framework/equipment/EquipmentPhysicsHandler.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "framework/equipment/EquipmentHandler.h"

namespace Vardex {

namespace {
using engine::Vector3;

engine::Transform* FindDescendant(engine::Transform& root, std::string_view name) {
    engine::Transform* found = nullptr;
    root.ForEachInHierarchy([&](engine::Transform& t) {
        // The walk has no early exit, so the test on found keeps a later object of the same name
        // from replacing the first.
        if (!found && &t != &root && t.GetGameObject().Name() == name) found = &t;
    });
    return found;
}

// Each Euler angle read into 0..360 degrees.
Vector3 PositiveAngles(const Vector3& angles) {
    // The inner fmod keeps the sign of its input, so 360 is added before the second one: -30 gives
    // 330, and 370 goes to 10, 370 and back to 10.
    auto wrap = [](float a) { return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f); };
    return {wrap(angles.x), wrap(angles.y), wrap(angles.z)};
}
}  // namespace

void EquipmentPhysicsHandler::Awake() {
    // Events can arrive even when the rig turns out incomplete below, so the callbacks check
    // m_Ready, the pivot or the item's physics themselves.
    if (auto* player = Player()) {
        player->FallImpact.AddListener({this, &EquipmentPhysicsHandler::OnFallImpact});
        player->MoveCycleEnded.AddListener({this, &EquipmentPhysicsHandler::OnMoveCycleEnded});
        player->Death.AddListener({this, &EquipmentPhysicsHandler::ResetMotion});
        player->Jump.AddStartListener({this, &EquipmentPhysicsHandler::OnJumpStart});
    }
    engine::Transform* pivot = FindDescendant(GetTransform(), "Pivot");
    if (!pivot) {
        engine::Debug::LogError(
            "You have no pivot under this object. A pivot is an empty game object with the name 'Pivot'");
        SetEnabled(false);
        return;
    }
    engine::Transform* model = FindDescendant(GetTransform(), "Model");
    if (!model) {
        engine::Debug::LogError(
            "You have no model under this object. The equipment model should have the name 'Model'");
        SetEnabled(false);
        return;
    }
    m_Pivot = pivot;
    m_Model = model;
    m_ModelOriginalPos = model->LocalPosition();
    // The pivot is straightened before Root copies its pose, so that it can rest under Root
    // without rotation, the pose ResetMotion writes.
    pivot->SetLocalRotation(engine::Quaternion::identity);
    engine::Transform& root = engine::GameObject::Create("Root", &GetTransform())->GetTransform();
    root.SetPositionAndRotation(pivot->Position(), pivot->Rotation());
    m_Root = &root;
    pivot->SetParent(&root, true);
    model->SetParent(pivot, true);
    m_PositionSpring = Spring(Spring::Type::OverrideLocalPosition, pivot, pivot->LocalPosition());
    m_RotationSpring = Spring(Spring::Type::OverrideLocalRotation, pivot, pivot->LocalEulerAngles());
    m_Ready = true;
}

void EquipmentPhysicsHandler::Start() {
    if (!m_Ready) return;
    m_FPHandler = GetComponent<EquipmentHandler>();
    if (auto* handler = m_FPHandler.Get()) {
        handler->OnSelected.AddListener({this, &EquipmentPhysicsHandler::OnSelected});
        handler->UsingItem.AddStopListener({this, &EquipmentPhysicsHandler::OnUseEnd});
    }
    OnItemChanged();
    m_PositionSpring.SetLerpSpeed(m_GeneralSettings.SpringLerpSpeed);
    m_RotationSpring.SetLerpSpeed(m_GeneralSettings.SpringLerpSpeed);
}

void EquipmentPhysicsHandler::OnDestroy() {
    if (auto* player = Player()) {
        player->FallImpact.RemoveListener({this, &EquipmentPhysicsHandler::OnFallImpact});
        player->MoveCycleEnded.RemoveListener({this, &EquipmentPhysicsHandler::OnMoveCycleEnded});
        player->Death.RemoveListener({this, &EquipmentPhysicsHandler::ResetMotion});
        player->Jump.RemoveStartListener({this, &EquipmentPhysicsHandler::OnJumpStart});
    }
}

void EquipmentPhysicsHandler::OnSelected(bool selected) {
    if (selected) OnItemChanged();
}

// Brings the springs and the pivot to rest and forgets the state. With m_CurrentState null, the
// next physics step sets the spring values again and plays the enter kick, but no exit kick.
void EquipmentPhysicsHandler::ResetMotion() {
    m_PositionSpring.Reset();
    m_RotationSpring.Reset();
    m_StatePosition = m_StateRotation = Vector3::zero;
    if (auto* pivot = m_Pivot.Get()) {
        pivot->SetLocalPosition(Vector3::zero);
        pivot->SetLocalRotation(engine::Quaternion::identity);
    }
    m_CurrentState = nullptr;
}

// Fits the rig to the handler's current item. Model and pivot are first moved out to the rig,
// because their positions are applied relative to it, and are nested again once Root stands at the
// pivot. An item without EquipmentPhysics leaves the pointer null, and FixedUpdate then returns
// early.
void EquipmentPhysicsHandler::OnItemChanged() {
    if (!m_Ready) return;
    auto* handler = m_FPHandler.Get();
    m_EquipmentPhysics =
        handler ? handler->ItemTransform().GetGameObject().GetComponent<EquipmentPhysics>() : nullptr;
    ResetMotion();
    engine::Transform& rig = GetTransform();
    engine::Transform& pivot = *m_Pivot;
    engine::Transform& model = *m_Model;
    engine::Transform& root = *m_Root;
    model.SetParent(&rig, true);
    pivot.SetParent(&rig, true);
    const EquipmentPhysics* physics = m_EquipmentPhysics.Get();
    pivot.SetLocalPosition(physics ? physics->GeneralSettings.PivotPosition : pivot.LocalPosition());
    pivot.SetLocalRotation(engine::Quaternion::identity);
    root.SetPositionAndRotation(pivot.Position(), pivot.Rotation());
    model.SetLocalPosition(m_ModelOriginalPos);
    model.SetLocalRotation(engine::Quaternion::identity);
    m_OriginalRootPosition = root.LocalPosition();
    m_OriginalRootRotation = root.LocalRotation();
    pivot.SetParent(&root, true);
    model.SetParent(&pivot, true);
    MakeSprings();
    // The base offsets go on Root because the springs overwrite the pivot's local pose. Both start
    // from the root pose saved above, before an offset was added to it.
    if (physics) {
        root.SetLocalPosition(m_OriginalRootPosition + physics->GeneralSettings.BasePosOffset);
        root.SetLocalEulerAngles(PositiveAngles(m_OriginalRootRotation.EulerAngles()) +
                                 physics->GeneralSettings.BaseRotOffset);
    }
}

void EquipmentPhysicsHandler::MakeSprings() {
    m_PositionSpring = Spring(Spring::Type::OverrideLocalPosition, m_Pivot.Get());
    m_RotationSpring = Spring(Spring::Type::OverrideLocalRotation, m_Pivot.Get());
    m_PositionSpring.SetLerpSpeed(m_GeneralSettings.SpringLerpSpeed);
    m_RotationSpring.SetLerpSpeed(m_GeneralSettings.SpringLerpSpeed);
}

void EquipmentPhysicsHandler::SetStateToVisualize(const EquipmentMotionState* state, float speed) {
    m_StateToVisualize = state;
    m_VisualizationSpeed = speed;
    m_CurrentBobParam = 0.0f;
    m_FirstStepTriggered = false;
}

// The order of the tests is the priority: running beats aiming, aiming beats crouching, and
// walking comes last. Run and walk also need movement: a player who walks at speed 0.4 has a
// squared speed of 0.16, under the limit of 0.2, and gets the idle state. The caller makes sure
// that m_EquipmentPhysics is set.
const EquipmentMotionState* EquipmentPhysicsHandler::ChooseState(Vardex::Player& player) const {
    if (m_StateToVisualize) return m_StateToVisualize;
    const EquipmentPhysics& physics = *m_EquipmentPhysics;
    const bool moving = player.Velocity.Get().SqrMagnitude() > kMovingSqrSpeed;
    if (player.Run.Active() && moving) return &physics.RunState;
    if (player.Aim.Active()) return &physics.AimState;
    if (player.Crouch.Active()) return &physics.CrouchState;
    if (player.Walk.Active() && moving) return &physics.WalkState;
    return &physics.IdleState;
}

void EquipmentPhysicsHandler::EnterState(const EquipmentMotionState* state) {
    if (state == m_CurrentState) return;
    const float now = engine::Time::GameTime();
    const EquipmentPhysics& physics = *m_EquipmentPhysics;
    if (const EquipmentMotionState* current = m_CurrentState) {
        // The exit kick is left out if the old state ends before its entry offset has run out, and
        // on the way from crouching to aiming. With entry at 10 s and a duration of 1 s, leaving
        // at 10.5 s plays no exit kick.
        const bool entryOver = !current->HasEntryOffset || now > m_ChangeToDefaultOffestTime;
        const bool crouchToAim = current == &physics.CrouchState && state == &physics.AimState;
        if (entryOver && !crouchToAim) {
            m_RotationSpring.AddForce(current->ExitForce);
            m_PositionSpring.AddForce(current->PosExitForce);
        }
    }
    m_CurrentState = state;
    m_PositionSpring.Adjust(state->PositionSpring);
    m_RotationSpring.Adjust(state->RotationSpring);
    if (state->HasEntryOffset) m_ChangeToDefaultOffestTime = now + state->EntryOffsetDuration;
    m_LerpedOffset = 0.0f;
    m_RotationSpring.AddForce(state->EnterForce);
    m_PositionSpring.AddForce(state->PosEnterForce);
}

void EquipmentPhysicsHandler::FixedUpdate() {
    auto* player = Player();
    const EquipmentPhysics* physics = m_EquipmentPhysics.Get();
    if (!m_Ready || !player || !physics) return;
    const float dt = engine::Time::FixedDeltaTime();
    engine::Vector2 look = player->LookInput.Get() * physics->Input.LookInputMultiplier;
    // Caps the length and keeps the direction: with a limit of 20, an input of (30, 40) has length
    // 50 and becomes (12, 16).
    if (look.Magnitude() > physics->Input.MaxLookInput)
        look = look.Normalized() * physics->Input.MaxLookInput;
    m_LookInput = look;
    m_StatePosition = m_StateRotation = Vector3::zero;

    // Must run before the Add methods, which dereference m_CurrentState; it is null after a reset.
    EnterState(ChooseState(*player));
    AddOffset(*player, dt);
    AddBob(*player, dt);
    AddSway(*player, dt);
    AddNoise();

    m_PositionSpring.AddForce(m_StatePosition * m_GeneralSettings.SpringForceMultiplier);
    m_RotationSpring.AddForce(m_StateRotation * m_GeneralSettings.SpringForceMultiplier);
    m_RotationSpring.PhysicsStep();
    m_PositionSpring.PhysicsStep();
}

void EquipmentPhysicsHandler::LateUpdate() {
    if (!m_Ready) return;
    m_RotationSpring.FrameStep();
    m_PositionSpring.FrameStep();
}

void EquipmentPhysicsHandler::AddOffset(Vardex::Player& player, float dt) {
    const EquipmentMotionState& state = *m_CurrentState;
    if (!state.Offset.Enabled || player.Reload.Active()) return;
    constexpr float kPosition = 0.0001f, kRotation = 0.02f;
    if (state.HasEntryOffset && engine::Time::GameTime() < m_ChangeToDefaultOffestTime) {
        m_StatePosition += state.EntryOffset.PositionOffset * kPosition;
        m_StateRotation += state.EntryOffset.RotationOffset * kRotation;
        return;
    }
    float blend = 1.0f;
    if (state.HasEntryOffset) {
        // Covers a share of the remaining way to 1 in each step, so the normal offset eases in
        // after the entry offset. With dt 0.02 and speed 2 the share is 0.04, and the blend goes
        // 0, 0.04, 0.0784.
        m_LerpedOffset +=
            (1.0f - m_LerpedOffset) * engine::Mathf::Clamp01(dt * state.LerpToDefaultOffestSpeed);
        blend = m_LerpedOffset;
    }
    m_StatePosition += state.Offset.PositionOffset * (kPosition * blend);
    m_StateRotation += state.Offset.RotationOffset * (kRotation * blend);
}

void EquipmentPhysicsHandler::AddBob(Vardex::Player& player, float dt) {
    const EquipmentMotionState& state = *m_CurrentState;
    if (!state.Bob.Enabled) return;
    constexpr float kPi = engine::Mathf::PI;
    const bool moving = player.Velocity.Get().SqrMagnitude() > 0.0f;
    if (m_StateToVisualize) {
        // A preview advances the phase by time instead of the move cycle. With speed 4 and dt 0.02
        // it grows by 0.16 a step and passes pi on the 20th, where the first step kick plays; the
        // second plays at 2 pi.
        m_CurrentBobParam += m_VisualizationSpeed * dt * 2.0f;
        if (!m_FirstStepTriggered && m_CurrentBobParam >= kPi) {
            m_FirstStepTriggered = true;
            ApplyStepForce();
        }
        if (m_CurrentBobParam >= 2.0f * kPi) {
            m_CurrentBobParam -= 2.0f * kPi;
            m_FirstStepTriggered = false;
            ApplyStepForce();
        }
    } else {
        if (!moving && m_CurrentState == &m_EquipmentPhysics->AimState) return;
        // A move cycle covers half a bob period and m_LastFootDown picks the half: a cycle value
        // of 0.5 gives pi/2, or 3 pi/2 with the flag set. A value of 1 with the flag clear and 0
        // with it set both give pi, so the phase runs on when OnMoveCycleEnded flips the flag.
        m_CurrentBobParam = player.MoveCycle.Get() * kPi + (m_LastFootDown ? kPi : 0.0f);
    }
    const float p = m_CurrentBobParam;
    const float op = m_GeneralSettings.PositionBobOffset, orot = m_GeneralSettings.RotationBobOffset;
    const Vector3& pa = state.Bob.PositionAmplitude;
    const Vector3& ra = state.Bob.RotationAmplitude;
    // The doubled phase makes the item rise and fall, and pitch, twice per period, once for each
    // foot, while the other axes swing once.
    m_StatePosition += Vector3{-pa.x * 0.00001f * std::cos(p + op), pa.y * 0.00001f * std::cos(2 * p + op),
                               pa.z * 0.00001f * std::cos(p + op)};
    m_StateRotation += Vector3{ra.x * 0.001f * std::cos(2 * p + orot), ra.y * 0.001f * std::cos(p + orot),
                               ra.z * 0.001f * std::cos(p + orot)};
}

void EquipmentPhysicsHandler::AddSway(Vardex::Player& player, float dt) {
    const EquipmentPhysics::SwayModule& sway = m_EquipmentPhysics->Sway;
    if (!sway.Enabled) return;
    // Aiming weakens the sway through this factor: with dt 0.02 and a multiplier of 0.2 it is
    // 0.004 instead of 0.02.
    const float a = dt * (player.Aim.Active() ? sway.AimMultiplier : 1.0f);
    const engine::Vector2& l = m_LookInput;
    m_PositionSpring.AddForce(Vector3{l.x * sway.LookPositionSway.x, -l.y * sway.LookPositionSway.y,
                                      -l.y * sway.LookPositionSway.z} *
                              (a * 0.125f));
    m_RotationSpring.AddForce(Vector3{l.y * sway.LookRotationSway.x, -l.x * sway.LookRotationSway.y,
                                      -l.x * sway.LookRotationSway.z} *
                              (a * 1.25f));

    m_SwayVelocity = player.Velocity.Get();
    if (std::fabs(m_SwayVelocity.y) < kFallSwaySpeed) m_SwayVelocity.y = 0.0f;
    const Vector3 v = GetTransform().InverseTransformDirection(m_SwayVelocity / 60.0f);

    // Falling at 10 units per second with dt 0.02 and no aiming gives -10 * 0.2 * 0.02 = -0.04. On
    // the ground the factor 0.02 * 15 = 0.3 reduces that to -0.012.
    float fall = m_SwayVelocity.y * 0.2f * a;
    if (player.IsGrounded.Get()) fall *= a * 15.0f;
    // z: added unscaled, only its positive part.
    m_RotationSpring.AddForce(
        Vector3{sway.FallSway.x * fall, sway.FallSway.y * fall, std::max(sway.FallSway.z, 0.0f)});

    // The fabs calls drop the sign of the sideways speed, so strafing left or right dips and
    // pitches the item the same way; the other parts follow the direction.
    const Vector3& sp = sway.StrafePositionSway;
    m_PositionSpring.AddForce(
        Vector3{a * v.x * sp.x * 0.08f, -a * std::fabs(v.x * sp.y * 0.08f), -a * v.z * sp.z * 0.08f});
    const Vector3& sr = sway.StrafeRotationSway;
    m_RotationSpring.AddForce(
        Vector3{-a * std::fabs(v.x * sr.x * 8.0f), -a * v.x * sr.y * 8.0f, a * v.x * sr.z * 8.0f});
}

void EquipmentPhysicsHandler::AddNoise() {
    const EquipmentMotionState::NoiseModule& noise = m_CurrentState->Noise;
    if (noise.PosNoiseAmplitude == Vector3::zero || noise.RotNoiseAmplitude == Vector3::zero) return;
    const float j = engine::Random::Range(0.0f, noise.MaxJitter);
    const float t = engine::Time::GameTime() * noise.NoiseSpeed;
    // Samples one unit apart give each axis its own drift, and taking off 0.5 centres values of 0
    // to 1 on zero. Position and rotation share n and so drift together. With MaxJitter 0, j stays
    // 0 and only time changes the noise.
    const Vector3 n{engine::Mathf::PerlinNoise(j, t) - 0.5f, engine::Mathf::PerlinNoise(j + 1, t) - 0.5f,
                    engine::Mathf::PerlinNoise(j + 2, t) - 0.5f};
    m_StatePosition += Vector3::Scale(n, noise.PosNoiseAmplitude) / 1000.0f;
    m_StateRotation += Vector3::Scale(n, noise.RotNoiseAmplitude) / 10.0f;
}

void EquipmentPhysicsHandler::ApplyStepForce() {
    auto* player = Player();
    const EquipmentPhysics* physics = m_EquipmentPhysics.Get();
    if (!player || !physics) return;
    const EquipmentMotionState* preview = m_StateToVisualize;
    const EquipmentPhysics::StepForceModule* module = nullptr;
    if (player->Run.Active() || preview == &physics->RunState)
        module = &physics->RunStepForce;
    else if (player->Crouch.Active() || preview == &physics->CrouchState)
        module = &physics->CrouchStepForce;
    else if (player->Walk.Active() || preview == &physics->WalkState)
        module = &physics->WalkStepForce;
    if (!module || !module->Enabled || player->Aim.Active()) return;
    m_PositionSpring.AddForce(module->PositionForce.Force * 0.0001f, module->PositionForce.Distribution);
    m_RotationSpring.AddForce(module->RotationForce.Force * 0.01f, module->RotationForce.Distribution);
}

void EquipmentPhysicsHandler::OnMoveCycleEnded() {
    auto* player = Player();
    if (player && m_EquipmentPhysics && player->Velocity.Get().SqrMagnitude() > kMovingSqrSpeed)
        ApplyStepForce();
    // Flips even when no kick was played, since AddBob takes its half of the period from this
    // flag.
    m_LastFootDown = !m_LastFootDown;
}

void EquipmentPhysicsHandler::OnJumpStart() {
    if (const EquipmentPhysics* physics = m_EquipmentPhysics.Get(); physics && m_Ready)
        m_RotationSpring.AddDistributedForce(physics->Sway.JumpForce.Force * 0.01f,
                                             physics->Sway.JumpForce.Distribution);
}

void EquipmentPhysicsHandler::OnFallImpact(float impactSpeed) {
    const EquipmentPhysics* physics = m_EquipmentPhysics.Get();
    auto* player = Player();
    if (!m_Ready || !physics || !player || !physics->FallImpact.Enabled) return;
    // Aiming halves the impact: a speed of 10 gives 5, which scales the position force by 0.0005
    // and the rotation force by 5.
    const float s = impactSpeed * (player->Aim.Active() ? 0.5f : 1.0f);
    const auto& impact = physics->FallImpact;
    m_PositionSpring.AddDistributedForce(
        m_Pivot->InverseTransformDirection(impact.PositionForce.Force) * (s * 0.0001f),
        impact.PositionForce.Distribution);
    m_RotationSpring.AddDistributedForce(impact.RotationForce.Force * s, impact.RotationForce.Distribution);
}

// EnterState sets the spring values only when the state changes, so values put on the springs
// during a use would stay until then; this restores those of the current state. The state is null
// before the first physics step and after a reset.
void EquipmentPhysicsHandler::OnUseEnd() {
    if (!m_CurrentState) return;
    m_PositionSpring.Adjust(m_CurrentState->PositionSpring);
    m_RotationSpring.Adjust(m_CurrentState->RotationSpring);
}

}  // namespace Vardex
