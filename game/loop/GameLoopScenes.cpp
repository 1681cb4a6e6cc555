/*
 * Turns each GameLevels record into a scene entry that loads the level's file and, if that
 * succeeds, fits its panels.
 */
#include "game/loop/GameLoopScenes.h"

#include "engine/core/Scene.h"
#include "game/flow/GameLevels.h"
#include "game/flow/GameScenes.h"
#include "game/levels/LevelScene.h"
#include "game/loop/LevelPanels.h"

void GameLoopScenes::Register() {
    std::vector<engine::SceneEntry> entries;
    // The closure copies the file, so it does not depend on the loop variable.
    for (const GameLevel& level : GameLevels::All())
        entries.push_back({level.name, [file = level.file](engine::Scene& scene) {
                               if (const auto built = LevelScene::Load(file, scene.BuildIndex()))
                                   LevelPanels::Fit(*built);
                           }});
    GameScenes::Register(std::move(entries));
}
