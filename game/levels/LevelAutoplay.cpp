/*
 * Plays a level without input, a small step per frame. Until the game has started, Update only
 * counts time and then asks the route to start. Afterwards, whenever the route stands still, it
 * picks a target afresh and moves the look's two target rotations toward it.
 */
#include "game/levels/LevelAutoplay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/combat/CombatKit.h"
#include "game/combat/ZombieNPC.h"
#include "game/flow/PlayerLookScript.h"
#include "game/flow/PlayerWaypointsManager.h"

namespace {

constexpr float kChestHeight = 1.3f;

// The signed shortest turn from `from` to `to`, in degrees.
float TurnBetween(float from, float to) {
    // Adding 540 before the wrap and taking 180 off after it centres the result on zero: from 350
    // to 10 gives fmod(200, 360) - 180 = 20, not -340.
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d;
}

}  // namespace

void LevelAutoplay::Update() {
    PlayerWaypointsManager* driver = route.Get();
    PlayerLookScript* eyes = look.Get();
    CombatKit* fight = kit.Get();
    if (!driver || !eyes || !fight || !view) return;
    if (!driver->GameStarted) {
        waited_ += engine::Time::DeltaTime();
        if (waited_ >= kStartDelay) driver->StartGame();
        return;
    }
    if (driver->isWalking() || !eyes->Enabled() || !eyes->PlayerCam) return;

    const engine::Vector3 eye = eyes->PlayerCam->Position();
    const ZombieNPC* best = nullptr;
    float bestScore = 0.0f;
    for (const auto& ref : fight->zombies) {
        const ZombieNPC* zombie = ref.Get();
        if (!zombie || zombie->IsDead || !zombie->GetGameObject().ActiveInHierarchy()) continue;
        const engine::Vector3 d = zombie->GetTransform().Position() - eye;
        // The 100 added for a zombie that cannot be hit yet ranks it behind the others: one rising
        // at 2 m scores 102 and loses to a hitable one at 30 m.
        const float score = std::sqrt(d.x * d.x + d.z * d.z) + (zombie->isHitable ? 0.0f : 100.0f);
        if (!best || score < bestScore) best = zombie, bestScore = score;
    }
    if (!best) return;

    const engine::Vector3 d =
        best->GetTransform().Position() + engine::Vector3(0.0f, kChestHeight, 0.0f) - eye;
    // The character's target yaw is relative to the view, so the view's own yaw comes off the
    // world bearing.
    const float yaw = engine::Mathf::Atan2(d.x, d.z) * engine::Mathf::Rad2Deg - view->EulerAngles().y;
    // Looking down is a positive pitch, hence the minus: a chest 1 m below the eye and 1 m away
    // gives 45.
    const float pitch = -engine::Mathf::Atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Mathf::Rad2Deg;
    const engine::Vector3 body = eyes->m_CharacterTargetRot.EulerAngles();
    const engine::Vector3 camera = eyes->m_CameraTargetRot.EulerAngles();
    const float step = kTurnSpeed * engine::Time::DeltaTime();
    const float turnYaw = engine::Mathf::Clamp(TurnBetween(body.y, yaw), -step, step);
    const float turnPitch = engine::Mathf::Clamp(TurnBetween(camera.x, pitch), -step, step);
    eyes->m_CharacterTargetRot = engine::Quaternion::Euler(0.0f, body.y + turnYaw, 0.0f);
    eyes->m_CameraTargetRot = engine::Quaternion::Euler(camera.x + turnPitch, 0.0f, 0.0f);
}
