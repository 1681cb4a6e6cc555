#pragma once
// Builds a level scene from its LevelData: the place (sky, fog, ambient light, the sun and lamps, the
// pieces from the procedural generators, walkable or blocking), then the route (player, stops, panels)
// with the walkable surface baked from the pieces, the combat kit on the player (health, the guns with
// the stored choice in hand, shot ray, grenades with the level's stock, slow motion), the zombies of
// every stop (inactive until their stop wakes them) and the explosive barrels.
//
// Load reads the file first; a file with a fault is never built: the error (file, key path, reason) is
// logged, the stored level moves past this one and the game goes back to the start scene.

#include <optional>
#include <string_view>

#include "engine/core/Object.h"
#include "game/flow/RouteLevelBuilder.h"
#include "game/levels/LevelData.h"

class CombatKit;

struct LevelSceneParts {
    RouteLevel route;
    engine::Ref<CombatKit> kit;
};

class LevelScene {
public:
    // Non-walkable pieces sit on this layer, left out of the bake's floor and added as obstacles.
    static constexpr int kPropLayer = 8;

    static std::optional<LevelSceneParts> Build(const LevelData& level);
    // Reads the level file and builds it; on a fault logs it, stores the level after `buildIndex` as the
    // one to play, loads the start scene and returns nothing.
    static std::optional<LevelSceneParts> Load(std::string_view contentPath, int buildIndex = -1);
};
