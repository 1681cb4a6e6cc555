#pragma once
// A yard to fight in, built in code: ground and walls with a baked navigation surface, the player with the
// combat kit (health, the view with its camera, shot ray, shake and grenade thrower, the guns with recoil,
// flash and hit marker, the in-game and death panels, slow motion, the reward label), explosive barrels and
// test zombies. The combat test page, the scripted-scene tests and the benchmark use it; the levels
// themselves are content.

#include <vector>

#include "engine/math/Vector3.h"
#include "game/combat/CombatKit.h"

struct CombatArenaSettings {
    // Zombies stand in rows in front of the player (who looks along +z from the origin).
    int zombies = 3;
    float zombieDistance = 9.0f;
    int zombieHealth = 100;
    int zombieBounty = 10;
    // Barrels (centre of the base) to the left front; two within each other's range chain.
    std::vector<engine::Vector3> barrels{{-3.0f, 0.0f, 6.0f}, {-3.9f, 0.0f, 6.8f}};
    int grenades = 3;
    float playerHealth = 100.0f;
};

// The arena's templates (grenade and effects) live as long as the arena's scene.
class CombatArena : public CombatKit {
public:
    // Builds the whole arena in the active scene (or the scene being built).
    static CombatArena* Build(const CombatArenaSettings& settings = {});
    using CombatKit::AddZombie;
    // Adds one more zombie, standing at position and facing the player.
    ZombieNPC* AddZombie(const engine::Vector3& position, int health, int bounty);
    // Turns the view to look at a world point (the player's body turns with the yaw).
    void LookAt(const engine::Vector3& point);
};
