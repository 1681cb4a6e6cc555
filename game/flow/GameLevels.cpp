#include "game/flow/GameLevels.h"

#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace {

using engine::Vector3;

// A stop whose view turns to face the middle of its zombies.
LevelStop FacingZombies(Vector3 position, std::vector<Vector3> zombies) {
    Vector3 middle;
    for (const Vector3& z : zombies) middle += z;
    if (!zombies.empty()) middle = middle / static_cast<float>(zombies.size());
    LevelStop stop;
    stop.position = position;
    stop.facing = std::atan2(middle.x - position.x, middle.z - position.z) * engine::Mathf::Rad2Deg;
    stop.zombies = std::move(zombies);
    return stop;
}

std::vector<LevelDescription> MakeLevels() {
    std::vector<LevelDescription> levels(3);
    levels[0].name = "Level1";
    levels[0].playerStart = {0.0f, 0.0f, -10.0f};
    levels[0].stops = {FacingZombies({-4.0f, 0.0f, -3.0f}, {{-6.0f, 0.0f, 5.0f}, {-3.5f, 0.0f, 7.0f}}),
                       FacingZombies({4.0f, 0.0f, 0.0f}, {{7.0f, 0.0f, 4.0f}, {5.0f, 0.0f, 5.0f}}),
                       FacingZombies({-3.0f, 0.0f, 11.0f},
                                     {{-4.0f, 0.0f, 17.0f}, {1.0f, 0.0f, 18.0f}, {4.0f, 0.0f, 15.0f}})};

    levels[1].name = "Level2";
    levels[1].playerStart = {-12.0f, 0.0f, -12.0f};
    levels[1].playerFacing = 45.0f;
    levels[1].stops = {
        FacingZombies({-8.0f, 0.0f, 0.0f}, {{-10.0f, 0.0f, 8.0f}, {-5.0f, 0.0f, 9.0f}}),
        FacingZombies({8.0f, 0.0f, 0.0f}, {{12.0f, 0.0f, 6.0f}, {14.0f, 0.0f, 1.0f}, {10.0f, 0.0f, -6.0f}})};

    levels[2].name = "Level3";
    levels[2].playerStart = {12.0f, 0.0f, -12.0f};
    levels[2].playerFacing = -45.0f;
    levels[2].stops = {
        FacingZombies({6.0f, 0.0f, -4.0f}, {{10.0f, 0.0f, 3.0f}}),
        FacingZombies({-6.0f, 0.0f, -2.0f}, {{-12.0f, 0.0f, 2.0f}, {-9.0f, 0.0f, 6.0f}}),
        FacingZombies(
            {-2.0f, 0.0f, 12.0f},
            {{-6.0f, 0.0f, 17.0f}, {-1.0f, 0.0f, 18.0f}, {4.0f, 0.0f, 17.0f}, {7.0f, 0.0f, 13.0f}})};
    return levels;
}

}  // namespace

const std::vector<LevelDescription>& GameLevels::All() {
    static const std::vector<LevelDescription> levels = MakeLevels();
    return levels;
}
