/*
 * Death is passed on to the stop, which counts the reports, so IsDead lets a zombie report only
 * once.
 */
#include "game/flow/PlaceholderZombie.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void PlaceholderZombie::Kill() {
    if (IsDead) return;
    IsDead = true;
    GetGameObject().SetActive(false);
    if (PlayerWaypoint* stop = playerWaypoint.Get()) stop->CheckIsZombieDead();
}

engine::Vector3 PlaceholderZombie::AimPoint() const {
    return GetTransform().Position() + engine::Vector3(0.0f, 0.5f * kHeight, 0.0f);
}
