/*
 * Turns two player messages, a finished move cycle and a fall impact, into surface effects. Both
 * handlers need a ground hit from CheckGround before they spawn anything.
 */
#include "framework/player/PlayerFootsteps.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/core/SurfaceManager.h"

namespace Vardex {

void PlayerFootsteps::Start() {
    if (Vardex::Player* player = Player()) {
        player->MoveCycleEnded.AddListener({this, &PlayerFootsteps::PlayFootstep});
        player->FallImpact.AddListener({this, &PlayerFootsteps::On_FallImpact});
    }
}

bool PlayerFootsteps::CheckGround(engine::RaycastHit& hit) const {
    // Lifting the origin keeps the ray from starting inside the ground; with a lift of 0.1 and a
    // distance of 0.2 it reaches 0.1 below the feet.
    const engine::Vector3 origin = GetTransform().Position() + engine::Vector3::up * kGroundRayLift;
    return engine::Physics::Raycast(origin, engine::Vector3::down, hit, m_RaycastDistance, m_GroundMask,
                                    engine::QueryTriggerInteraction::Ignore);
}

void PlayerFootsteps::PlayFootstep() {
    Vardex::Player* player = Player();
    // The limit is squared, so 0.1 means a speed of about 0.32.
    if (!player || !(player->Velocity.Get().SqrMagnitude() > kMinStepSpeedSqr)) return;
    const bool running = player->Run.Active();
    const SurfaceEffects effect = running ? SurfaceEffects::HardFootstep : SurfaceEffects::SoftFootstep;
    // Crouching outranks running for the volume, while the effect depends on running alone.
    const float volume = player->Crouch.Active() ? m_CrouchVolume : running ? m_RunVolume : m_WalkVolume;
    engine::RaycastHit hit;
    if (CheckGround(hit)) SurfaceManager::SpawnEffect(hit, effect, volume);
}

void PlayerFootsteps::On_FallImpact(float fallImpactSpeed) {
    engine::RaycastHit hit;
    // The sign is ignored: -4 and 4 both pass a threshold of 3.
    if (std::fabs(fallImpactSpeed) >= m_FallImpactThreeshold && CheckGround(hit))
        SurfaceManager::SpawnEffect(hit, SurfaceEffects::FallImpact, 1.0f);
}

}  // namespace Vardex
