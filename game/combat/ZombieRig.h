#pragma once
// A zombie built in code: a rag doll of eleven boxes, capsules and a sphere (pelvis, chest, head, upper
// and lower arms held forward, thighs and shins) joined by ball and hinge joints, each bone a rigid body
// with a collider and a plain mesh, under a "Model" child that the zombie's animations move. The head's
// collider carries the head-shot marker. Its look is drawn from three shirts, three heads and three
// trousers; it has a voice, footsteps, a navigation agent, the animator and the on-screen indicator, and a
// hole in the ground it climbs out of. The real zombies of the levels are content; this one serves tests,
// the benchmark and the combat test page.

#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class PlayerHealth;
class PlayerCurrancy;
class ZombieNPC;

struct ZombieRigSettings {
    engine::Vector3 position;
    float yawDegrees = 0.0f;
    int health = 100;
    int bounty = 10;
    float hitDamage = 10.0f;
    float stopDistance = 1.6f;
    engine::Transform* player = nullptr;
    PlayerHealth* playerHealth = nullptr;
    PlayerCurrancy* wallet = nullptr;
};

class ZombieRig {
public:
    static constexpr int kBoneCount = 11;
    static constexpr float kHeadHeight = 1.72f;
    static constexpr float kChestHeight = 1.35f;
    // Builds one zombie in the active scene (or the template being built) and returns its behaviour.
    static ZombieNPC* Build(const std::string& name, const ZombieRigSettings& settings);
};
