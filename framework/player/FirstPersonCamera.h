#pragma once
// The player's first-person camera. Its local pose is rebuilt every frame from eight damped springs, each
// driven by one cause: forces (landing, jumping, being hit, equipment kicks), head bob from the step cycle,
// shakes (explosions, death) and weapon recoil. The two force springs overwrite the camera's local pose,
// the other six add to it. Springs, head bob and shakes step in the physics step; the output is written
// once per frame.
//
//   camera->AddRotationForce({-3, 0, 0}, 4);                 // a nod spread over four physics steps
//   camera->DoShake(settings, 0.5f);
//   ShakeManager::ShakeEvent.Send(ShakeEventData(point, 10, 1, ShakeType::Explosion));  // nearby cameras
//   shake
//
// The camera listens to its player's bus (landing, jump, aim, steps, damage, death) and to the global
// shake message. It sits on a child of the look root; only its local pose is touched.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "framework/core/HealthEventData.h"
#include "framework/core/Player.h"
#include "framework/core/ShakeEventData.h"
#include "framework/player/CameraHeadBob.h"
#include "framework/player/CameraShake.h"
#include "framework/player/CameraShakeSettings.h"
#include "framework/player/RecoilForce.h"
#include "framework/player/Spring.h"
#include "framework/player/SpringSettings.h"

namespace Vardex {

class FirstPersonCamera : public engine::Behaviour {
public:
    struct SpringsModule {
        float SpringLerpSpeed = 25.0f;
        SpringSettings ForceSprings = SpringSettings::Default();
        SpringSettings HeadbobSprings = SpringSettings::Default();
    };
    struct HeadbobsModule {
        CameraHeadBob WalkHeadbob;
        CameraHeadBob CrouchHeadbob;
        CameraHeadBob RunHeadbob;
    };
    struct ShakesModule {
        Spring::Data ShakeSpringSettings = Spring::Data::Default();
        CameraShakeSettings ExplosionShake;
        CameraShakeSettings DeathShake;
    };
    struct FallImpactModule {
        // Landing speeds: below x nothing, from y on the full force (editor range 0 to 50).
        engine::Vector2 FallImpactRange;
        SpringForce PosForce;
        SpringForce RotForce;
    };
    struct JumpModule {
        SpringForce PosForce;
        SpringForce RotForce;
    };
    struct GettingHitModule {
        float PosForce = 0.0f;  // 0 to 10
        float RotForce = 0.0f;  // 0 to 10
    };

    // Damage at or below this much (in size) does not push the camera.
    static constexpr float kMinHitDelta = 8.0f;
    // The damage that gives a hit its full push.
    static constexpr float kFullHitDelta = 80.0f;
    // Seconds after a force during which the head bob stays off.
    static constexpr float kBobPauseAfterForce = 1.0f;

    engine::Ref<engine::Camera> m_Camera;
    engine::Ref<Vardex::Player> m_Player;
    SpringsModule m_Springs;
    HeadbobsModule m_Headbobs;
    ShakesModule m_CamShakes;
    FallImpactModule m_FallImpact;
    JumpModule m_JumpForce;
    GettingHitModule m_GettingHitForce;

    // The held item's aim bob, set by the equipment; nothing when no item is held.
    const std::optional<CameraHeadBob>& AimHeadBob() const noexcept { return m_AimHeadBob; }
    void SetAimHeadBob(std::optional<CameraHeadBob> bob) { m_AimHeadBob = std::move(bob); }
    engine::Camera* RenderingCamera() const { return m_Camera.Get(); }

    // Forces in the camera's local frame, at once for a distribution below 2; both pause the head bob.
    void AddPositionForce(const engine::Vector3& positionForce, int distribution = 1);
    void AddRotationForce(const engine::Vector3& rotationForce, int distribution = 1);
    void DoShake(const CameraShakeSettings& shake, float scale);
    void AddExplosionShake(float scale) { DoShake(m_CamShakes.ExplosionShake, scale); }
    void ApplyRecoil(const RecoilForce& force, float forceMultiplier = 1.0f);
    void AdjustRecoilSettings(const Spring::Data& rotSpringData, const Spring::Data& posSpringData);
    // A ray from the camera along its forward direction.
    bool Raycast(float maxDistance, int mask, engine::RaycastHit& hitInfo,
                 engine::QueryTriggerInteraction queryTriggerInteraction =
                     engine::QueryTriggerInteraction::UseGlobal) const;

    // Read access for equipment and tests.
    const Spring& PositionForceSpring() const noexcept { return m_PositionSpring_Force; }
    const Spring& RotationForceSpring() const noexcept { return m_RotationSpring_Force; }
    const Spring& PositionHeadbobSpring() const noexcept { return m_PositionSpring_Headbob; }
    const Spring& PositionShakeSpring() const noexcept { return m_PositionShakeSpring; }
    const Spring& RotationShakeSpring() const noexcept { return m_RotationShakeSpring; }
    int RunningShakes() const noexcept { return static_cast<int>(m_Shakes.size()); }
    float FadeInBobMult() const noexcept { return m_FadeInBobMult; }

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    enum class Bob { None, Walk, Crouch, Run, Aim };

    Vardex::Player* OwnerPlayer();
    engine::Transform* CameraTransform() const;
    void BuildSprings();
    // The eight springs in stepping and output order: the force springs first (they overwrite the pose).
    std::array<Spring*, 8> Springs();
    void UpdateHeadbob(Vardex::Player& player, float dt);
    Bob ChooseBob(Vardex::Player& player) const;
    const CameraHeadBob* BobSettings(Bob bob) const;
    void HandOverBob();
    void UpdateShakes();
    void PauseHeadbob();

    void OnFallImpact(float impactVelocity);
    void OnJumpStart();
    void OnAimStart() { m_CurrentBobParam = 0.0f; }
    void OnMoveCycleEnded() { m_LastFootDown = !m_LastFootDown; }
    void OnMoveCycleChanged(float cycle);
    void OnPlayerHealthChanged(const HealthEventData& data);
    void OnDeath() { DoShake(m_CamShakes.DeathShake, 1.0f); }
    void OnShakeEvent(const ShakeEventData& shake);

    std::optional<CameraHeadBob> m_AimHeadBob;

    Spring m_PositionSpring_Force;
    Spring m_RotationSpring_Force;
    Spring m_PositionSpring_Headbob;
    Spring m_RotationSpring_Headbob;
    Spring m_PositionShakeSpring;
    Spring m_RotationShakeSpring;
    Spring m_PositionRecoilSpring;
    Spring m_RotationRecoilSpring;

    Bob m_CurrentHeadbob = Bob::None;
    float m_CurrentBobParam = 0.0f;
    engine::Vector3 m_FadeOutBob_Pos, m_FadeOutBob_Rot, m_FadeInBob_Pos, m_FadeInBob_Rot;
    float m_FadeOutBobMult = 0.0f;
    float m_FadeInBobMult = 0.0f;
    float m_FadeInStartTime = 0.0f;
    bool m_LastFootDown = false;
    std::vector<CameraShake> m_Shakes;
};

}  // namespace Vardex
