#pragma once
// The built-in player of `deadstop --autoplay`: it taps start a moment after the level opens and, at each
// stop, turns the view toward the nearest zombie that can be shot (or, while they climb out, the nearest
// one rising), at a person's turning speed, so the shot ray fires as a player's would. It drives the touch
// look's target rotations, never the transforms themselves, so the look and the route behave as in play.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class CombatKit;
class PlayerLookScript;
class PlayerWaypointsManager;

class LevelAutoplay : public engine::Behaviour {
public:
    static constexpr float kStartDelay = 1.0f;
    static constexpr float kTurnSpeed = 220.0f;  // degrees per second

    engine::Ref<PlayerWaypointsManager> route;
    engine::Ref<PlayerLookScript> look;
    engine::Ref<engine::Transform> view;  // the yaw the route turns on arrival
    engine::Ref<CombatKit> kit;

    void Update() override;

private:
    float waited_ = 0.0f;
};
