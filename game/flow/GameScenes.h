#pragma once
// The game's scene list, by build index: 0 the start scene, 1 the loading scene, 2 and up the levels in
// playing order, then the closing scene that follows the last level. Every change of level goes through
// the loading scene (see LoadingManager).

#include <string>
#include <vector>

#include "game/flow/LevelDescription.h"

#include "engine/core/SceneManager.h"

namespace engine {
class Scene;
}

class GameScenes {
public:
    static constexpr int kStartScene = 0;
    static constexpr int kLoadingScene = 1;
    static constexpr int kFirstLevel = 2;

    static constexpr const char* kStartSceneName = "Start";
    static constexpr const char* kLoadingSceneName = "Loading";
    static constexpr const char* kClosingSceneName = "End";

    // The game's levels in playing order.
    static const std::vector<std::string>& LevelNames();
    // The build index of the game's last level, and whether an index names one of the game's levels.
    static int LastLevel() { return kFirstLevel + static_cast<int>(LevelNames().size()) - 1; }
    static bool IsLevel(int buildIndex) { return buildIndex >= kFirstLevel && buildIndex <= LastLevel(); }

    // Sets the engine's build list to the game's scenes, with the levels of GameLevels as placeholder
    // routes in a yard (the level module registers the real ones).
    static void Register();
    // The same with these level scenes.
    static void Register(std::vector<engine::SceneEntry> levels);
    // The same with route levels built from descriptions.
    static void Register(const std::vector<LevelDescription>& levels);
    // The same with placeholder levels that only show their names (tests, tools).
    static void Register(const std::vector<std::string>& levelNames);

    static void BuildStartScene(engine::Scene& scene);
    static void BuildLoadingScene(engine::Scene& scene);
    static void BuildPlaceholderLevel(engine::Scene& scene);
    static void BuildClosingScene(engine::Scene& scene);
};

inline void RegisterGameScenes() {
    GameScenes::Register();
}
