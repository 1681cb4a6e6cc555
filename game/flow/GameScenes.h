#pragma once
// The game's scene list, by build index: 0 the start scene, 1 the loading scene, 2 and up the levels in
// playing order, then the closing scene that follows the last level. Every change of level goes through
// the loading scene (see LoadingManager).

#include <string>
#include <vector>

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

    // Sets the engine's build list to the game's scenes.
    static void Register();
    // The same with other levels (tests, tools); each level is a placeholder that shows its name.
    static void Register(const std::vector<std::string>& levelNames);

    static void BuildStartScene(engine::Scene& scene);
    static void BuildLoadingScene(engine::Scene& scene);
    static void BuildPlaceholderLevel(engine::Scene& scene);
};

inline void RegisterGameScenes() {
    GameScenes::Register();
}
