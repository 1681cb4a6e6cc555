/*
 * Turns player events, movement and shake messages into forces on eight springs that pose the
 * camera. Awake finds the camera, builds the springs on its transform and subscribes the handlers;
 * these push a spring, start a shake or adjust the head bob's state. FixedUpdate steps the springs
 * and then adds the bob and shake forces, and LateUpdate writes the result out. The head bob
 * blends two layers, one fading in and one fading out, whose weights are shared by UpdateHeadbob,
 * HandOverBob and PauseHeadbob.
 */
#include "framework/player/FirstPersonCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "framework/core/ShakeManager.h"

namespace Vardex {

using engine::Mathf;
using engine::Vector3;

namespace {
// Recoil springs start with these values and keep them until AdjustRecoilSettings replaces them.
constexpr float kRecoilStiffness = 0.02f;
constexpr float kRecoilDamping = 0.3f;
// A run bob needs the player to move at least this fast (squared speed).
constexpr float kRunBobMinSpeedSqr = 0.2f;
constexpr float kNoInputSqr = 1e-10f;
// How fast a handed-over bob fades toward zero, per second.
constexpr float kFadeOutBobSpeed = 0.02f;
// Brings amplitudes down to the size of a per-step force: 0.5 becomes 0.000005 for position and
// 0.0005 for rotation.
constexpr float kBobPosScale = 1e-5f;
constexpr float kBobRotScale = 0.001f;
}  // namespace

// Caches the player once found; until then each call searches the parents again.
Player* FirstPersonCamera::OwnerPlayer() {
    if (Player* p = m_Player.Get()) return p;
    Player* found = GetComponentInParent<Player>(true);
    m_Player = found;
    return found;
}

engine::Transform* FirstPersonCamera::CameraTransform() const {
    engine::Camera* camera = m_Camera.Get();
    return camera ? &camera->GetTransform() : nullptr;
}

void FirstPersonCamera::Awake() {
    if (!m_Camera.Get()) m_Camera = GetComponent<engine::Camera>();
    // Needs m_Camera resolved first, because each spring is built on the camera's transform.
    BuildSprings();
    m_Shakes.reserve(8);
    if (Player* player = OwnerPlayer()) {
        player->FallImpact.AddListener({this, &FirstPersonCamera::OnFallImpact});
        player->Jump.AddStartListener({this, &FirstPersonCamera::OnJumpStart});
        player->Aim.AddStartListener({this, &FirstPersonCamera::OnAimStart});
        player->MoveCycleEnded.AddListener({this, &FirstPersonCamera::OnMoveCycleEnded});
        player->MoveCycle.AddChangeListener({this, &FirstPersonCamera::OnMoveCycleChanged});
        player->ChangeHealth.AddListener({this, &FirstPersonCamera::OnPlayerHealthChanged});
        player->Death.AddListener({this, &FirstPersonCamera::OnDeath});
    }
    ShakeManager::ShakeEvent.AddListener({this, &FirstPersonCamera::OnShakeEvent});
}

void FirstPersonCamera::OnDestroy() {
    // The shake message is global and can outlive this camera, so its listener has to go before
    // the camera does.
    ShakeManager::ShakeEvent.RemoveListener({this, &FirstPersonCamera::OnShakeEvent});
}

void FirstPersonCamera::BuildSprings() {
    engine::Transform* t = CameraTransform();
    const Spring::Data recoil{Vector3::one * kRecoilStiffness, Vector3::one * kRecoilDamping};
    struct Build {
        Spring* spring;
        Spring::Type type;
        Spring::Data data;
    };
    // Both shake springs share one setting, and so do both recoil springs at the start.
    const Build springs[] = {
        {&m_PositionSpring_Force, Spring::Type::OverrideLocalPosition, m_Springs.ForceSprings.Position},
        {&m_RotationSpring_Force, Spring::Type::OverrideLocalRotation, m_Springs.ForceSprings.Rotation},
        {&m_PositionSpring_Headbob, Spring::Type::AddToLocalPosition, m_Springs.HeadbobSprings.Position},
        {&m_RotationSpring_Headbob, Spring::Type::AddToLocalRotation, m_Springs.HeadbobSprings.Rotation},
        {&m_PositionShakeSpring, Spring::Type::AddToLocalPosition, m_CamShakes.ShakeSpringSettings},
        {&m_RotationShakeSpring, Spring::Type::AddToLocalRotation, m_CamShakes.ShakeSpringSettings},
        {&m_PositionRecoilSpring, Spring::Type::AddToLocalPosition, recoil},
        {&m_RotationRecoilSpring, Spring::Type::AddToLocalRotation, recoil},
    };
    for (const Build& b : springs) {
        *b.spring = Spring(b.type, t);
        b.spring->Adjust(b.data);
        b.spring->SetLerpSpeed(m_Springs.SpringLerpSpeed);
    }
}

std::array<Spring*, 8> FirstPersonCamera::Springs() {
    return {&m_PositionSpring_Force,   &m_RotationSpring_Force, &m_PositionSpring_Headbob,
            &m_RotationSpring_Headbob, &m_PositionShakeSpring,  &m_RotationShakeSpring,
            &m_PositionRecoilSpring,   &m_RotationRecoilSpring};
}

// The springs step before bob and shakes add their forces, so those forces are first stepped in
// the next physics step.
void FirstPersonCamera::FixedUpdate() {
    for (Spring* s : Springs()) s->PhysicsStep();
    if (Player* player = OwnerPlayer()) UpdateHeadbob(*player, engine::Time::DeltaTime());
    UpdateShakes();
}

void FirstPersonCamera::LateUpdate() {
    // The force springs come first and overwrite the pose, which keeps the additions of the other
    // six from piling up frame after frame.
    for (Spring* s : Springs()) s->FrameStep();
}

void FirstPersonCamera::UpdateShakes() {
    for (size_t i = 0; i < m_Shakes.size();) {
        if (m_Shakes[i].IsDone()) {
            // The next shake slides into slot i, so i must not advance here.
            m_Shakes.erase(m_Shakes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        m_Shakes[i].Update(m_PositionShakeSpring, m_RotationShakeSpring);
        ++i;
    }
}

// The shake's clock starts now, but its first push waits for the next UpdateShakes.
void FirstPersonCamera::DoShake(const CameraShakeSettings& shake, float scale) {
    m_Shakes.emplace_back(shake, scale);
}

// The first match wins, so running beats aiming. A speed of 0.5 counts for the run bob (0.25 is
// above 0.2), while 0.4 does not (0.16) and falls through to the later checks. Aiming without an
// aim bob also falls through, so Bob::Aim implies that m_AimHeadBob is set.
FirstPersonCamera::Bob FirstPersonCamera::ChooseBob(Player& player) const {
    if (player.Run.Active() && player.Velocity.Get().SqrMagnitude() > kRunBobMinSpeedSqr) return Bob::Run;
    if (player.Aim.Active() && m_AimHeadBob) return Bob::Aim;
    if (player.Crouch.Active()) return Bob::Crouch;
    if (player.Walk.Active()) return Bob::Walk;
    return Bob::None;
}

const CameraHeadBob* FirstPersonCamera::BobSettings(Bob bob) const {
    switch (bob) {
        case Bob::Walk:
            return &m_Headbobs.WalkHeadbob;
        case Bob::Crouch:
            return &m_Headbobs.CrouchHeadbob;
        case Bob::Run:
            return &m_Headbobs.RunHeadbob;
        case Bob::Aim:
            return m_AimHeadBob ? &*m_AimHeadBob : nullptr;
        case Bob::None:
            return nullptr;
    }
    return nullptr;
}

// The bob that was playing becomes the fading-out one, so a change of state never makes the view jump.
void FirstPersonCamera::HandOverBob() {
    // Folds both layers into one at full weight without changing their sum: with weights 0.6 and
    // 0.2 the new vector is 0.6 of the playing bob plus 0.2 of the old one. The weights may only
    // be reset after both vectors are computed.
    m_FadeOutBob_Pos = m_FadeInBob_Pos * m_FadeInBobMult + m_FadeOutBob_Pos * m_FadeOutBobMult;
    m_FadeOutBob_Rot = m_FadeInBob_Rot * m_FadeInBobMult + m_FadeOutBob_Rot * m_FadeOutBobMult;
    m_FadeOutBobMult = 1.0f;
    m_FadeInBobMult = 0.0f;
}

// Picks the bob for the current state, moves the two layer weights, computes the phase and pushes
// the head-bob springs with the weighted sum. Runs once per physics step.
void FirstPersonCamera::UpdateHeadbob(Player& player, float dt) {
    const Bob chosen = ChooseBob(player);
    if (chosen == Bob::None) m_FadeInBobMult = Mathf::Max(m_FadeInBobMult - dt, 0.0f);
    // Leaving a bob hands it over, including a change to None; starting one from None does not, as
    // there is no current bob to fade.
    if (m_CurrentHeadbob != Bob::None && m_CurrentHeadbob != chosen) HandOverBob();
    m_CurrentHeadbob = chosen;

    const CameraHeadBob* bob = BobSettings(chosen);
    // The weight takes one second to go from 0 to 1. Without move input it stays where it is,
    // unless the player is aiming.
    if (bob && (player.MoveInput.Get().SqrMagnitude() >= kNoInputSqr || player.Aim.Active()))
        m_FadeInBobMult = Mathf::Min(m_FadeInBobMult + dt, 1.0f);

    m_FadeOutBobMult = Mathf::Max(m_FadeOutBobMult - dt, 0.0f);
    // At a dt of 0.02 this is 0.0004, so the vector hardly shrinks; the weight above, gone after
    // one second, does most of the fading.
    const float fadeOut = Mathf::Clamp01(dt * kFadeOutBobSpeed);
    m_FadeOutBob_Pos = Vector3::Lerp(m_FadeOutBob_Pos, Vector3::zero, fadeOut);
    m_FadeOutBob_Rot = Vector3::Lerp(m_FadeOutBob_Rot, Vector3::zero, fadeOut);

    // The aim bob runs on its own clock, and bob is non-null here because ChooseBob requires the
    // aim settings. The others follow the feet: a cycle of 0.5 gives a phase of 0.5 PI on one foot
    // and 1.5 PI on the other.
    if (chosen == Bob::Aim)
        m_CurrentBobParam += bob->HeadBobSpeed * dt;
    else
        m_CurrentBobParam = player.MoveCycle.Get() * Mathf::PI + (m_LastFootDown ? Mathf::PI : 0.0f);

    // Comes after the fade-in step so that it overrides it for as long as the pause lasts.
    if (engine::Time::GameTime() < m_FadeInStartTime) m_FadeInBobMult = 0.0f;

    if (bob) {
        const float p = m_CurrentBobParam;
        const Vector3& a = bob->PosAmplitude;
        const Vector3& r = bob->RotationAmplitude;
        // The cos(2 * p) terms swing twice while the cos(p) terms swing once, so the view goes up
        // and down twice for each sway from side to side and back.
        m_FadeInBob_Pos =
            Vector3{-a.x * std::cos(p), a.y * std::cos(2 * p), a.z * std::cos(p)} * kBobPosScale;
        m_FadeInBob_Rot = Vector3{r.x * std::cos(2 * p), r.y * std::cos(p), r.z * std::cos(p)} * kBobRotScale;
    } else {
        const float toZero = Mathf::Clamp01(dt);
        m_FadeInBob_Pos = Vector3::Lerp(m_FadeInBob_Pos, Vector3::zero, toZero);
        m_FadeInBob_Rot = Vector3::Lerp(m_FadeInBob_Rot, Vector3::zero, toZero);
    }
    m_PositionSpring_Headbob.AddForce(m_FadeInBob_Pos * m_FadeInBobMult +
                                      m_FadeOutBob_Pos * m_FadeOutBobMult);
    m_RotationSpring_Headbob.AddForce(m_FadeInBob_Rot * m_FadeInBobMult +
                                      m_FadeOutBob_Rot * m_FadeOutBobMult);
}

// A cycle of 0 resets the foot, so the next walk starts on the same one. The first change away
// from 0 hands over the bob, since the phase restarts there.
void FirstPersonCamera::OnMoveCycleChanged(float cycle) {
    if (cycle == 0.0f) {
        m_LastFootDown = false;
        return;
    }
    Player* player = OwnerPlayer();
    if (player && player->MoveCycle.PrevVal() == 0.0f) HandOverBob();
}

// After a force at time 10 the fade-in weight is held at 0 until 11 and can be full again at 12 at
// the earliest. The layer already fading out is not touched.
void FirstPersonCamera::PauseHeadbob() {
    m_FadeInBobMult = 0.0f;
    m_FadeInStartTime = engine::Time::GameTime() + kBobPauseAfterForce;
}

void FirstPersonCamera::AddPositionForce(const Vector3& positionForce, int distribution) {
    PauseHeadbob();
    m_PositionSpring_Force.AddForce(positionForce, distribution);
}

void FirstPersonCamera::AddRotationForce(const Vector3& rotationForce, int distribution) {
    PauseHeadbob();
    m_RotationSpring_Force.AddForce(rotationForce, distribution);
}

void FirstPersonCamera::OnJumpStart() {
    AddPositionForce(m_JumpForce.PosForce.Force, m_JumpForce.PosForce.Distribution);
    AddRotationForce(m_JumpForce.RotForce.Force, m_JumpForce.RotForce.Distribution);
}

// Strength is measured from 0, not from the lower bound: with a range of 5 to 20, an impact of -10
// gives 0.5 and one of 5 gives nothing. An upper bound of 0 or less means full force and avoids
// the division.
void FirstPersonCamera::OnFallImpact(float impactVelocity) {
    const float s = std::fabs(impactVelocity);
    if (!(s > m_FallImpact.FallImpactRange.x)) return;
    const float full = m_FallImpact.FallImpactRange.y;
    const float t = full > 0.0f ? Mathf::Clamp01(s / full) : 1.0f;
    engine::Transform* camera = CameraTransform();
    // The position force is set in world directions and turned into the camera's frame; the
    // rotation force is used as it is.
    const Vector3 force =
        camera ? camera->InverseTransformDirection(m_FallImpact.PosForce.Force) : m_FallImpact.PosForce.Force;
    AddPositionForce(force * t, m_FallImpact.PosForce.Distribution);
    AddRotationForce(m_FallImpact.RotForce.Force * t, m_FallImpact.RotForce.Distribution);
}

void FirstPersonCamera::OnPlayerHealthChanged(const HealthEventData& data) {
    // Healing and small hits stop here: a delta of -8 does nothing, while -40 goes on with g at
    // 0.5. There is no upper cap, so -160 gives 2.
    if (!(data.Delta < -kMinHitDelta)) return;
    Vector3 direction = data.HitDirection.Normalized();
    // A hit without a direction still pushes the camera, in a random one.
    if (direction == Vector3::zero) direction = engine::Random::OnUnitSphere();
    const float g = std::fabs(data.Delta / kFullHitDelta);
    engine::Transform* camera = CameraTransform();
    const Vector3 local = camera ? camera->InverseTransformDirection(direction * g) : direction * g;
    AddPositionForce(local * m_GettingHitForce.PosForce);
    AddRotationForce(engine::Random::OnUnitSphere() * m_GettingHitForce.RotForce);
}

void FirstPersonCamera::OnShakeEvent(const ShakeEventData& shake) {
    if (shake.ShakeType != ShakeType::Explosion) return;
    const float d2 = (GetTransform().Position() - shake.Position).SqrMagnitude();
    const float r2 = shake.Radius * shake.Radius;
    // The falloff uses squared distances: at half the radius the shake keeps 0.75 of its scale. A
    // radius of 0 fails the comparison, so the division is not reached.
    if (d2 < r2) AddExplosionShake(shake.Scale * (1.0f - d2 / r2));
}

void FirstPersonCamera::ApplyRecoil(const RecoilForce& force, float forceMultiplier) {
    // The rotation spring is passed before the position spring.
    force.PlayRecoilForce(forceMultiplier, &m_RotationRecoilSpring, &m_PositionRecoilSpring);
}

void FirstPersonCamera::AdjustRecoilSettings(const Spring::Data& rotSpringData,
                                             const Spring::Data& posSpringData) {
    m_RotationRecoilSpring.Adjust(rotSpringData);
    m_PositionRecoilSpring.Adjust(posSpringData);
}

bool FirstPersonCamera::Raycast(float maxDistance, int mask, engine::RaycastHit& hitInfo,
                                engine::QueryTriggerInteraction queryTriggerInteraction) const {
    const engine::Transform* camera = CameraTransform();
    // Without a camera the ray starts from this object's own transform.
    if (!camera) camera = &GetTransform();
    return engine::Physics::Raycast(camera->Position(), camera->Forward().Normalized(), hitInfo, maxDistance,
                                    mask, queryTriggerInteraction);
}

}  // namespace Vardex
