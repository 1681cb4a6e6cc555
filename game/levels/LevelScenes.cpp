/*
 * Pairs each game level's name with a callback that loads its file on demand.
 */
#include "game/levels/LevelScenes.h"

#include "engine/core/Scene.h"
#include "game/flow/GameLevels.h"
#include "game/flow/GameScenes.h"
#include "game/levels/LevelScene.h"

void LevelScenes::Register() {
    std::vector<engine::SceneEntry> entries;
    for (const GameLevel& level : GameLevels::All())
        entries.push_back({level.name, [file = level.file](engine::Scene& scene) {
                               // The returned parts are dropped; Load itself handles a faulty
                               // file.
                               LevelScene::Load(file, scene.BuildIndex());
                           }});
    GameScenes::Register(std::move(entries));
}
