/*
 * Decides which build index to open and loads it while showing progress. The player record carries
 * the index across scenes: LoadLevelThroughLoadingScene writes it and opens the loading scene,
 * where Start leads to LoadTheLevel, which reads it back and starts LoadAsynchronously. The
 * lost-connection panel runs in a routine of its own beside the load.
 */
#include "game/flow/LoadingManager.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/math/Mathf.h"
#include "engine/math/TextFormat.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameScenes.h"
#include "game/flow/PlayerData.h"

namespace {

constexpr float kLoadedProgress = 0.9f;  // the engine reports at most this much until the switch
constexpr float kConnectionLostDelay = 5.0f;
constexpr float kConnectionLostFade = 2.0f;

// Levels and the closing scene after them: every build index from the first level to the end of the list.
bool NamesAPlayableScene(int32_t buildIndex) {
    // Takes in the closing scene, unlike GameScenes::IsLevel: with six levels the list has nine
    // entries, so 2 to 8 pass.
    return buildIndex >= GameScenes::kFirstLevel &&
           buildIndex < engine::SceneManager::SceneCountInBuildSettings();
}

}  // namespace

void LoadingManager::Start() {
    LoadTheLevel();
}

void LoadingManager::LoadTheLevel() {
    if (std::optional<PlayerData> record =
            FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName)) {
        loadSceneIndex = record->currentGameLevel;
    } else {
        PlayerData fresh;
        fresh.currentGameLevel = GameScenes::kFirstLevel;
        loadSceneIndex = GameScenes::kFirstLevel;
        FileHandler::SaveToJSON(fresh, FileHandler::PlayerDataSaveFileName);
    }
    // The override wins over the record for one load only: it is reset once used, and the file
    // keeps its own level. An override of 0 counts as set, but the check below then turns it into
    // 2.
    if (startLevelOverride >= 0) {
        loadSceneIndex = startLevelOverride;
        startLevelOverride = -1;
    }
    if (!NamesAPlayableScene(loadSceneIndex)) {
        engine::Debug::LogWarning("The stored level " + engine::FormatInt(loadSceneIndex) +
                                  " names no level scene; loading build index 2 instead");
        loadSceneIndex = GameScenes::kFirstLevel;
    }
    // A held load shows 0% and starts no routine, so no scene change follows from here.
    if (holdForLook) {
        ShowProgress(0.0f);
        return;
    }
    StartRoutine(LoadAsynchronously(loadSceneIndex), "LoadAsynchronously");
}

void LoadingManager::LoadLevelThroughLoadingScene(int32_t buildIndex) {
    loadSceneIndex = buildIndex;
    // The index must be in the file before the scene changes, because LoadTheLevel looks for it
    // there. A failed update is only logged, and the change goes ahead.
    if (!FileHandler::UpdateJSON<PlayerData>(
            FileHandler::PlayerDataSaveFileName,
            [buildIndex](PlayerData& record) { record.currentGameLevel = buildIndex; }))
        engine::Debug::LogWarning("No player record to store the next level in");
    engine::SceneManager::LoadScene(GameScenes::kLoadingScene);
}

float LoadingManager::ProgressPercent(float progress) {
    // Dividing by 0.9 stretches the reported range to the full scale: 0.45 gives 50 and 0.9 gives
    // 100. The clamp keeps a final 1.0 from showing as 111.
    return engine::Mathf::Clamp01(progress / kLoadedProgress) * 100.0f;
}

void LoadingManager::ShowProgress(float progress) {
    const std::string percent = engine::FormatNoDecimals(ProgressPercent(progress)) + "%";
    if (engine::Text* label = progressText.Get()) label->SetText("Loading ... \n" + percent);
    engine::Debug::Log(percent);
}

engine::Routine LoadingManager::LoadAsynchronously(int32_t sceneIndex) {
    const auto operation = engine::SceneManager::LoadSceneAsync(sceneIndex);
    // Without this return the loop below would use an empty operation.
    if (!operation) co_return;  // not in the build list: the scene manager has said so
    while (!operation->IsDone()) {
        ShowProgress(operation->Progress());
        co_await engine::NextFrame{};
    }
}

void LoadingManager::ShowConnectionLostPanel() {
    StartRoutine(ShowConnectionLostPanelLater(), "ShowConnectionLostPanelLater");
}

engine::Routine LoadingManager::ShowConnectionLostPanelLater() {
    co_await engine::Seconds{kConnectionLostDelay};
    // The panel is built inactive and at alpha 0, so it is activated before the fade. It is fully
    // visible about 7 seconds after the request: 5 of waiting and 2 of fading.
    if (engine::GameObject* panel = connectionLostPanel.Get()) panel->SetActive(true);
    engine::Tweens::FadeTo(connectionLostPanelCanvasGrp.Get(), 1.0f, kConnectionLostFade);
}

void LoadingManager::QuitGame() {
    engine::Application::Quit();
}
