/*
 * Drives the player along the stops in a cycle: GoToWaypoint sets the destination, Update follows
 * the agent until it is close enough, and EnableLookScript activates the stop and advances the
 * index. The stop's last death calls GoToWaypoint again, which ends the level once the index has
 * passed the last stop. currentPos and currentRot carry the chosen stop's data from the start of
 * the walk to the arrival. Leaving the scene goes through LoadingManager, guarded by leaving_.
 */
#include "game/flow/PlayerWaypointsManager.h"

#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneManager.h"
#include "engine/math/TextFormat.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/services/GameEvents.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameAnalytics.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameScenes.h"
#include "game/flow/Interstitials.h"
#include "game/flow/LoadingManager.h"
#include "game/flow/PlayerData.h"
#include "game/flow/PlayerLookScript.h"
#include "game/flow/UINavigationManager.h"

namespace {

// Callable by name: the arrival is scheduled, and the scene binds the buttons.
const bool registered =
    engine::Messages::Register<&PlayerWaypointsManager::EnableLookScript>("EnableLookScript") &&
    engine::Messages::Register<&PlayerWaypointsManager::StartGame>("StartGame") &&
    engine::Messages::Register<&PlayerWaypointsManager::RestartLevel>("RestartLevel") &&
    engine::Messages::Register<&PlayerWaypointsManager::LoadNextLevel>("LoadNextLevel");

int32_t ThisLevel() {
    return engine::SceneManager::GetActiveScene().BuildIndex();
}

// "{ Level: 4}", the parameter text of every level event.
std::string LevelParameter(int32_t buildIndex) {
    return "{ Level: " + engine::FormatInt(buildIndex) + "}";
}

// Without a saved record the balance is reported as 0.
int32_t StoredCurrency(const std::optional<PlayerData>& record) {
    return record ? record->playerCurrancy : 0;
}

}  // namespace

void PlayerWaypointsManager::Update() {
    if (!isWalking_) return;
    engine::NavMeshAgent* agent = playerNavMeshAgent.Get();
    engine::Transform* player = playerTransform.Get();
    if (agent == nullptr || player == nullptr) return;
    // Moved before the distance test, so arrival is judged by this frame's position.
    player->SetPosition(agent->NextPosition());
    if (engine::Vector3::Distance(player->Position(), currentPos) > stopDistanceToRotate) return;
    // Cleared first, so that the arrival is scheduled once and not again in each frame of the
    // wait.
    isWalking_ = false;
    // Found by name: the text must match the one registered above.
    Invoke("EnableLookScript", rotateSpeed);
}

void PlayerWaypointsManager::StartGame() {
    if (GameStarted) return;
    const int32_t level = ThisLevel();
    IAnalytics& analytics = GameAnalytics::Client();
    analytics.LogEvent("level_start", LevelParameter(level));
    analytics.SendBuffered();
    engine::GameEvents::GameStarted(engine::FormatInt(level));
    // Set before the first walk, so a second tap neither reports the start again nor restarts the
    // route.
    GameStarted = true;
    if (UINavigationManager* panels = uInavigationManager.Get()) {
        panels->HidePanel(startUI.Get());
        panels->ShowPanel(gameplayUI.Get());
    }
    GoToWaypoint();
}

void PlayerWaypointsManager::GoToWaypoint() {
    // The index names the next stop to reach, as it is advanced on arrival. With three stops it is
    // 3 while the last one is fought, so the last death there ends the level.
    if (currentWaypointIndex >= static_cast<int32_t>(playerWaypoints.size())) {
        EndLevel();
        return;
    }
    // The touch look stays off during the walk; EnableLookScript turns it back on.
    if (PlayerLookScript* look = playerLookScript.Get()) look->SetEnabled(false);
    const PlayerWaypoint* stop = playerWaypoints[static_cast<size_t>(currentWaypointIndex)].Get();
    if (stop == nullptr) {
        engine::Debug::LogError("Route stop " + engine::FormatInt(currentWaypointIndex) + " is missing");
        return;
    }
    currentPos = stop->GetWaypointPos();
    currentRot = stop->GetWaypointPlayerRot();
    if (engine::NavMeshAgent* agent = playerNavMeshAgent.Get()) agent->SetDestination(currentPos);
    // Every walk begins with a reload, including the first one.
    if (RouteGun* gun = ActiveGun.Get()) gun->Reload();
    isWalking_ = true;
}

void PlayerWaypointsManager::EndLevel() {
    if (onGameLevelEnd.HasListeners()) onGameLevelEnd.Raise();
    if (UINavigationManager* panels = uInavigationManager.Get()) {
        panels->HidePanel(gameplayUI.Get());
        panels->ShowPanel(endlevelUI.Get());
    }
    const int32_t level = ThisLevel();
    IAnalytics& analytics = GameAnalytics::Client();
    analytics.LogEvent("level_complete", LevelParameter(level));
    const std::optional<PlayerData> record =
        FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName);
    // Reports the level stored in the record, and falls back on the scene's own build index when
    // there is no record.
    engine::GameEvents::GameFinished(true, StoredCurrency(record),
                                     engine::FormatInt(record ? record->currentGameLevel : level));
    analytics.SendBuffered();
}

void PlayerWaypointsManager::EnableLookScript() {
    if (PlayerLookScript* look = playerLookScript.Get()) look->SetEnabled(true);
    // Guards the array access below; the look is already back on by then.
    if (currentWaypointIndex >= static_cast<int32_t>(playerWaypoints.size())) return;
    PlayerWaypoint* stop = playerWaypoints[static_cast<size_t>(currentWaypointIndex)].Get();
    if (stop != nullptr) {
        // currentRot was taken from this same stop in GoToWaypoint, as the index has not moved
        // since. The turn lasts rotateSpeed seconds, the same time the arrival waited.
        if (stop->needToRotate) engine::Tweens::RotateTo(View.Get(), currentRot, rotateSpeed);
        stop->IsWaypointActive = true;
    }
    // Advanced only after the stop is active, so its last death finds the following stop.
    ++currentWaypointIndex;
}

void PlayerWaypointsManager::LoadNextLevel() {
    // Shared with RestartLevel: a second tap on either button would otherwise show another
    // interstitial and overwrite the level already chosen.
    if (leaving_) return;
    leaving_ = true;
    Interstitials::ShowIfReachable();
    // Levels follow each other by build index: from 4 this stores 5.
    LoadingManager::LoadLevelThroughLoadingScene(ThisLevel() + 1);
}

void PlayerWaypointsManager::RestartLevel() {
    if (leaving_) return;
    leaving_ = true;
    Interstitials::ShowIfReachable();
    const int32_t level = ThisLevel();
    LoadingManager::LoadLevelThroughLoadingScene(level);
    // The loading scene comes only at the end of the frame, so the reports below still run in this
    // scene.
    IAnalytics& analytics = GameAnalytics::Client();
    analytics.LogEvent("level_restart", LevelParameter(level));
    // A restart counts as a failed attempt too, so both events are sent, matching the false passed
    // to GameFinished.
    analytics.LogEvent("level_fail", LevelParameter(level));
    const std::optional<PlayerData> record =
        FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName);
    engine::GameEvents::GameFinished(false, StoredCurrency(record), std::nullopt);
}

// The gun set here is the one the next walk reloads; until one is set, walks go without a reload.
void PlayerWaypointsManager::SetActiveGun(RouteGun* activegun) {
    ActiveGun = activegun;
}
