#pragma once
// Reads a level file (content/levels/levelNN.json, format in content/README.md) into LevelData and checks
// it whole before anything is built: types, ranges, unknown keys, a route of stops that each have
// zombies. A fault comes back as one text naming the file, the key path and the reason, such as
// "levels/level03.json: stops[1].zombies[0].ZombieHealth: expected a number of 1 or more".

#include <optional>
#include <string>
#include <string_view>

#include "game/levels/LevelData.h"

class LevelFile {
public:
    static constexpr int kMostStops = 12;
    static constexpr int kMostZombiesPerStop = 16;

    // Reads a file of the content folder by its relative path ("levels/level01.json").
    static std::optional<LevelData> Load(std::string_view contentPath, std::string& error);
    // Reads a document's text; `file` only names it in messages.
    static std::optional<LevelData> Parse(std::string_view text, std::string_view file, std::string& error);
};
