#pragma once
// A zombie built in code from the procedural primitives: a rag doll of eleven bones (pelvis, chest, head,
// upper and lower arms held forward, thighs and shins), each a rigid body with a box, capsule or sphere
// collider on the layer the shot ray hits, joined by ball joints (spine, neck, shoulders, hips) and hinge
// joints (elbows, knees) within a person's range of movement, under a "Model" child that the zombie's
// animations move bone by bone. The head's collider carries the head-shot marker. The generator draws its
// look from three bodies (shirt, barrel chest, hunched jacket), three heads (round, lumpy, square-jawed)
// and three leg sets (trousers, shorts, torn skirt of rags), in one of three skin and clothes palettes.
// It has a voice, footsteps on the level's surface, a navigation agent, the animator, the on-screen
// indicator and a hole in the ground it climbs out of. The levels, the tests, the benchmark and the combat
// test page all build their zombies here.

#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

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
    int look = -1;                       // skin and clothes palette 0..2; -1 picks one at random
    std::string footsteps = "concrete";  // the surface of its steps (footstep_<surface> sounds)
    engine::Transform* player = nullptr;
    PlayerHealth* playerHealth = nullptr;
    PlayerCurrancy* wallet = nullptr;
};

class ZombieRig {
public:
    static constexpr int kBoneCount = 11;
    static constexpr int kLooks = 3;
    static constexpr float kHeadHeight = 1.72f;
    static constexpr float kChestHeight = 1.35f;
    // Builds one zombie in the active scene (or the template being built) and returns its behaviour; into
    // `root` when given (its name, position and active state are kept), else into a new object.
    static ZombieNPC* Build(const std::string& name, const ZombieRigSettings& settings,
                            engine::GameObject* root = nullptr);
};
