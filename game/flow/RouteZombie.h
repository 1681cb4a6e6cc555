#pragma once
// What the route asks of a zombie: a component on the zombie's scene object that can be told which stop
// it belongs to. The stop wakes the zombie by activating that object, and the zombie reports its death
// back with PlayerWaypoint::CheckIsZombieDead. The game's zombie derives from this; tests and
// placeholder levels use stand-ins.

#include "engine/core/Behaviour.h"

class PlayerWaypoint;

class RouteZombie : public engine::Behaviour {
public:
    // Called by the stop before the first frame with the stop that owns this zombie.
    virtual void SetPlayerWaypoint(PlayerWaypoint* waypoint) = 0;
};
