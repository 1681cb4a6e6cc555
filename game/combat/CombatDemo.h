#pragma once
// Plays the combat test page by itself: shoots the nearer barrel (the two chain), throws a grenade into
// the zombies as they climb out, then turns the view from one living zombie to the next and holds it on
// the head, so the gun fires at its rate. Only the combat test page carries it.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class CombatArena;

class CombatDemo : public engine::Behaviour {
public:
    engine::Ref<CombatArena> arena;
    float barrelAt = 0.8f;  // seconds after start
    float grenadeAt = 2.4f;
    float turnSpeed = 120.0f;  // degrees per second

    void Update() override;

private:
    float elapsed_ = 0.0f;
    bool thrown_ = false;
};
