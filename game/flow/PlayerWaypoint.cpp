/*
 * Wakes a stop's zombies once the route driver sets IsWaypointActive, and counts their deaths
 * until the driver can be sent on. Start has to run before the first death, because it sets the
 * count to reach and gives each zombie its stop.
 */
#include "game/flow/PlayerWaypoint.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/flow/PlayerWaypointsManager.h"

namespace {
constexpr float kWakeDelayMin = 0.5f;
constexpr float kWakeDelayMax = 1.2f;
}  // namespace

void PlayerWaypoint::Start() {
    zombieCount = static_cast<int32_t>(zombieNpcs.size());
    for (const engine::Ref<RouteZombie>& zombie : zombieNpcs)
        if (zombie) zombie->SetPlayerWaypoint(this);
}

void PlayerWaypoint::Update() {
    if (!IsWaypointActive || IsZombiesActive) return;
    for (const engine::Ref<RouteZombie>& zombie : zombieNpcs) StartRoutine(ActivateZombieNpc(zombie));
    // Keeps later frames from starting the wake routines again.
    IsZombiesActive = true;
}

engine::Routine PlayerWaypoint::ActivateZombieNpc(engine::Ref<RouteZombie> zombie) {
    co_await engine::Seconds{engine::Random::Range(kWakeDelayMin, kWakeDelayMax)};
    // Checked after the wait, since the zombie may have been destroyed meanwhile.
    if (zombie) zombie->GetGameObject().SetActive(true);
}

void PlayerWaypoint::CheckIsZombieDead() {
    ++deadZombieCount;
    // With three zombies the first two reports end here and the third releases the route.
    if (deadZombieCount != zombieCount) return;
    IsWaypointDone = true;
    if (PlayerWaypointsManager) PlayerWaypointsManager->GoToWaypoint();
    IsWaypointActive = false;
}

engine::Vector3 PlayerWaypoint::GetWaypointPos() const {
    return WaypointPos ? WaypointPos->Position() : GetTransform().Position();
}
