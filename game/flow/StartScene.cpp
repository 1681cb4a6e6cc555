/*
 * Counts a game start in the saved player record, applies the stored shadow quality, and moves on
 * to the loading scene. Start runs whenever the scene loads, but the static flag lets it count
 * only once per process; the scene change follows either way.
 */
#include "game/flow/StartScene.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/AsyncOperation.h"
#include "engine/core/SceneManager.h"
#include "engine/math/TextFormat.h"
#include "engine/render/QualitySettings.h"
#include "game/flow/GameAnalytics.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameScenes.h"
#include "game/flow/PlayerData.h"

// Sets the flag but does not test it, so a direct call always counts; Start does the testing.
void StartScene::StarGameEvent() {
    isGameStart = true;
    std::optional<PlayerData> record =
        FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName);
    int32_t count = 1;
    if (record) {
        // A count at the top of the range stays there rather than wrapping to a negative number.
        count = record->gamestartCount < std::numeric_limits<int32_t>::max() ? record->gamestartCount + 1
                                                                             : record->gamestartCount;
    } else {
        // With no record, a default one is created, so the rest can fill and save it with a count
        // of 1.
        record.emplace();
    }
    GameAnalytics::Client().LogEvent("game_start", "{gameStartcount: " + engine::FormatInt(count) + "}");
    record->gamestartCount = count;
    // The stored number is limited before the cast to the enum: 7 becomes 2 and -1 becomes 0. The
    // limited value is also what gets saved.
    record->shadowQuality = std::clamp(record->shadowQuality, 0, 2);
    engine::QualitySettings::SetShadows(static_cast<engine::ShadowQuality>(record->shadowQuality));
    FileHandler::SaveToJSON(*record, FileHandler::PlayerDataSaveFileName);
}

void StartScene::Start() {
    if (!isGameStart) StarGameEvent();
    StartRoutine(LoadLoadingScene(), "LoadLoadingScene");
}

engine::Routine StartScene::LoadLoadingScene() {
    co_await engine::WaitFor(engine::SceneManager::LoadSceneAsync(GameScenes::kLoadingScene));
}
