#pragma once
// A stand-in zombie for levels played before the game's zombies are placed: a red block that waits where
// the level puts it, wakes with its stop and dies when the placeholder gun has been aimed at it for a
// moment. It reports its death to its stop like a real zombie.

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/flow/PlayerWaypoint.h"
#include "game/flow/RouteZombie.h"

class PlaceholderZombie : public RouteZombie {
public:
    static constexpr float kHeight = 1.8f;
    static constexpr float kHitRadius = 0.6f;

    engine::Ref<PlayerWaypoint> playerWaypoint;
    bool IsDead = false;

    void SetPlayerWaypoint(PlayerWaypoint* waypoint) override { playerWaypoint = waypoint; }
    // Hides the zombie and tells its stop, once.
    void Kill();
    // The middle of the body, where the gun aims.
    engine::Vector3 AimPoint() const;
};
