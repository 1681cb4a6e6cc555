#pragma once
// The game's levels in playing order, each a route through the yard. They stand in until the levels
// are read from content files.

#include <vector>

#include "game/flow/LevelDescription.h"

class GameLevels {
public:
    static const std::vector<LevelDescription>& All();
};
