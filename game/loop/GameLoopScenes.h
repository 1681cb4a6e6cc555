#pragma once
// The game's build list with every panel in place: start, loading, each level of GameLevels built from
// its file by the level module and then fitted with LevelPanels (store view, settings switches, HUD
// boosts, end-panel rewards), and the closing scene. The game registers it at start.

class GameLoopScenes {
public:
    static void Register();
};

inline void RegisterGameLoopScenes() {
    GameLoopScenes::Register();
}
