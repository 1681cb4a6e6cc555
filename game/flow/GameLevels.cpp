/*
 * Returns one table, built on the first call and kept for the whole run, so callers may hold the
 * reference.
 */
#include "game/flow/GameLevels.h"

const std::vector<GameLevel>& GameLevels::All() {
    static const std::vector<GameLevel> levels{
        {"Level1", "levels/level01.json"}, {"Level2", "levels/level02.json"},
        {"Level3", "levels/level03.json"}, {"Level4", "levels/level04.json"},
        {"Level5", "levels/level05.json"}, {"Level6", "levels/level06.json"},
    };
    return levels;
}
