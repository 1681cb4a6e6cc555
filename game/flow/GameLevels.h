#pragma once
// The game's build list of levels in playing order: each level's scene name and the content file it is
// read from. Adding a level is adding its file and a line here. The scenes themselves are built by the
// level module, which the game registers at start (until then GameScenes shows placeholders).

#include <string>
#include <vector>

struct GameLevel {
    std::string name;  // the scene name, "Level1"
    std::string file;  // the content path, "levels/level01.json"
};

class GameLevels {
public:
    static const std::vector<GameLevel>& All();
};
