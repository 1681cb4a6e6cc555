#pragma once
// What a level file (content/levels/levelNN.json) describes, as plain values: the look of the place
// (sky, fog, sun and lamps), its pieces (boxes, stairs, wedges, cylinders, cones, spheres, tables and
// chairs from the procedural generators, each with a colour and whether its top is walkable), the
// player's start, the route of stops with their zombies, the explosive barrels and the grenade stock.
// LevelFile reads and checks it; LevelScene builds the scene from it. Positions are world metres,
// rotations yaw degrees about +y (0 looks along +z).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

enum class LevelShape { Box, Stairs, Wedge, Cylinder, Cone, Sphere, Table, Chair };

struct LevelPiece {
    LevelShape shape = LevelShape::Box;
    engine::Vector3 position;                // centre of the footprint, at the bottom
    engine::Vector3 size{1.0f, 1.0f, 1.0f};  // width (x), height (y), depth (z) before the yaw
    float yaw = 0.0f;
    engine::Color color{0.5f, 0.5f, 0.5f, 1.0f};
    bool walkable = false;   // its upward faces join the walkable surface; otherwise it only blocks
    float stepWidth = 0.3f;  // stairs: the run of one step
};

struct LevelLight {
    engine::Vector3 position;
    engine::Color color = engine::Color::white;
    float intensity = 1.0f;
    float range = 8.0f;
};

struct LevelZombie {
    engine::Vector3 emerge;  // where it lies dormant and climbs out of the ground
    int32_t ZombieHealth = 100;
    int32_t ZombieDeadCurrancy = 10;
    float HitDamage = 10.0f;
    float stopDistance = 1.6f;
    int32_t look = -1;  // clothes palette 0..2; -1 picks one at random
};

struct LevelStopData {
    engine::Vector3 position;  // where the player stands
    float rotation = 0.0f;     // yaw the view turns to on arrival
    bool needToRotate = true;
    std::vector<LevelZombie> zombies;
};

struct LevelBarrel {
    engine::Vector3 position;  // centre of the base
    float health = 15.0f;
};

struct LevelData {
    std::string file;   // content path it was read from, for messages
    std::string name;   // the scene name ("Level1")
    std::string title;  // what the start panel shows ("Main Street")
    engine::Color sky{0.42f, 0.47f, 0.52f, 1.0f};
    engine::Color ambient{0.35f, 0.36f, 0.40f, 1.0f};
    bool fog = false;
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.02f;
    engine::Vector3 sunRotation{50.0f, -35.0f, 0.0f};  // Euler degrees
    engine::Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float sunIntensity = 1.0f;
    std::vector<LevelLight> lights;
    std::string footsteps = "concrete";  // surface of the player's and the zombies' steps
    int32_t grenades = 3;
    std::vector<LevelPiece> geometry;
    engine::Vector3 playerStart;
    float playerRotation = 0.0f;
    std::vector<LevelStopData> stops;
    std::vector<LevelBarrel> barrels;
};
