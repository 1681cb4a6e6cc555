#pragma once
// One stop of a level's route: where the player stands, how the view turns on arrival and the zombies
// that wake there. Before the first frame the stop counts its zombies and tells each of them that it is
// their stop. Once the route driver has brought the player here (IsWaypointActive), the stop wakes its
// zombies one by one, each after its own random 0.5 to 1.2 seconds; each zombie reports its death with
// CheckIsZombieDead, and the last death walks the player on to the next stop.
//
// Zombie objects start inactive in the level, so a zombie runs only once its stop is reached.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/flow/RouteZombie.h"

class PlayerWaypointsManager;

class PlayerWaypoint : public engine::Behaviour {
public:
    // Settings.
    engine::Ref<engine::Transform> WaypointPos;  // where the player stands at this stop
    engine::Vector3 WaypointPlayerRot;           // Euler angles (degrees) the view turns to on arrival
    std::vector<engine::Ref<RouteZombie>> zombieNpcs;
    engine::Ref<::PlayerWaypointsManager> PlayerWaypointsManager;
    bool needToRotate = false;

    // State.
    int32_t zombieCount = 0;
    bool IsWaypointActive = false;
    bool IsZombiesActive = false;
    bool IsWaypointDone = false;
    int32_t deadZombieCount = 0;

    void Start() override;
    void Update() override;

    // One of the stop's zombies has died; the last one releases the route.
    void CheckIsZombieDead();

    engine::Vector3 GetWaypointPos() const;
    engine::Vector3 GetWaypointPlayerRot() const { return WaypointPlayerRot; }

    // Wakes one zombie (activates its scene object) after a random 0.5 to 1.2 seconds of game time. Runs
    // on the stop that starts it.
    static engine::Routine ActivateZombieNpc(engine::Ref<RouteZombie> zombie);
};
