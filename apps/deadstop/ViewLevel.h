#pragma once
// `--view-level N --camera topdown|freefly|orbit`: builds level N (its build index) of the game's scene
// list and shows it through one of the demonstration camera rigs instead of the player's view, so a
// designer can look at any level from above, fly through it or turn it around.

#include <string>

namespace CLI {
class App;
}

class ViewLevelOptions {
public:
    int level = -1;
    std::string camera = "topdown";

    // Adds --view-level (a level's build index) and --camera (which needs --view-level).
    void AddOptions(CLI::App& cli);
    bool Requested() const { return level >= 0; }
};

// Loads the level and installs the rig; call it once the game's scenes are registered.
void StartViewLevel(const ViewLevelOptions& options);
