#pragma once
// Puts the game's real levels in the build list: the start and loading scenes, each level of GameLevels
// built from its file by LevelScene, then the closing scene. The game calls RegisterLevelScenes() once
// at start, in place of the placeholder list.

class LevelScenes {
public:
    static void Register();
};

inline void RegisterLevelScenes() {
    LevelScenes::Register();
}
