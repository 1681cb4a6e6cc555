#pragma once
// The route driver of a level: the start tap, the walk from stop to stop, the level end, the restart
// and the move on to the next level.
//
// The player's navigation agent plans and advances the walk (updatePosition off) and this component
// places the body at the agent's next position each frame. Within stopDistanceToRotate of the stop the
// walk ends; rotateSpeed seconds later the touch look comes back on, the view may turn to the stop's
// orientation and the stop becomes active. When the last zombie of the last stop dies the end panel
// shows. Each step is reported to the analytics client and to the publisher's game events. Restart and
// next level store the wanted level in the player record and go through the loading scene; the first
// of them tapped wins until the scene changes.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/PlayerLookScript.h"
#include "game/flow/PlayerWaypoint.h"
#include "game/flow/RouteGun.h"
#include "game/flow/UINavigationManager.h"

class PlayerWaypointsManager : public engine::Behaviour {
public:
    // Raised when the level is complete.
    static inline engine::Event<> onGameLevelEnd;

    // Settings.
    std::vector<engine::Ref<PlayerWaypoint>> playerWaypoints;  // the stops in route order
    float stopDistanceToRotate = 0.5f;                         // metres: the walk ends this close
    engine::Ref<engine::NavMeshAgent> playerNavMeshAgent;
    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<engine::Transform> View;
    float rotateSpeed = 1.0f;  // seconds from arrival to fighting, and the length of the turn
    engine::Ref<PlayerLookScript> playerLookScript;
    engine::Ref<engine::CanvasGroup> endlevelUI;
    engine::Ref<engine::CanvasGroup> gameplayUI;
    engine::Ref<engine::CanvasGroup> startUI;
    engine::Ref<UINavigationManager> uInavigationManager;

    // State.
    int32_t currentWaypointIndex = 0;
    engine::Vector3 currentPos;
    engine::Vector3 currentRot;
    bool GameStarted = false;
    engine::Ref<RouteGun> ActiveGun;

    // The player is on the way to a stop.
    bool isWalking() const { return isWalking_; }

    void Update() override;

    // The start tap; ignored once the game has started.
    void StartGame();
    // Walks to the stop at currentWaypointIndex, or ends the level when there is none.
    void GoToWaypoint();
    // Arrival, rotateSpeed seconds after the walk ended: look on, optional turn, the stop is fought.
    void EnableLookScript();
    // Play this level again, through the loading scene.
    void RestartLevel();
    // Go on to the next level (after the last one: the closing scene), through the loading scene.
    void LoadNextLevel();
    void SetActiveGun(RouteGun* activegun);

private:
    void EndLevel();
    // Whether a restart or next-level tap has been taken in this scene.
    bool leaving_ = false;
    bool isWalking_ = false;
};
