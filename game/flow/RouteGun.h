#pragma once
// What the route asks of the gun in the player's hands: to reload at the start of every walk. The
// game's gun derives from this; the route driver holds the active one (PlayerWaypointsManager::ActiveGun).

#include "engine/core/Behaviour.h"

class RouteGun : public engine::Behaviour {
public:
    virtual void Reload() = 0;
};
