#pragma once
// What a level's route is made of: where the player starts, and the stops in route order, each with the
// place the player stands, the way the view turns on arrival and where the stop's zombies wait. The
// route level builder makes the scene from it; Problem() is the check the builder makes first.

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

struct LevelStop {
    engine::Vector3 position;              // where the player stands (on the ground)
    float facing = 0.0f;                   // yaw in degrees the view turns to on arrival
    bool needToRotate = true;              // turn the view on arrival
    std::vector<engine::Vector3> zombies;  // where each zombie of the stop waits (on the ground)
};

struct LevelDescription {
    std::string name;
    std::string title;                // what the start panel shows; the name when empty
    std::string footsteps = "grass";  // surface of the player's steps (footstep_<surface> sounds)
    engine::Vector3 playerStart;
    float playerFacing = 0.0f;  // yaw in degrees at the start
    std::vector<LevelStop> stops;

    // Empty when the route can be played. Otherwise what is wrong, naming the level and the stop
    // (counted from 1): a route needs at least one stop, and a stop without zombies would never
    // release the route.
    std::string Problem() const;
};
