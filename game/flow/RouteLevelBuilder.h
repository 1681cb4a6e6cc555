#pragma once
// Builds a level scene from its description: the yard with its walkable surface baked, a marker at each
// stop, the player (navigation agent, view, touch-look body, bobbing camera holder, camera with the gun),
// the stops with their zombies (inactive until their stop wakes them), the route driver, and the level's
// panels: start (the start tap), in-game (route progress, crosshair, settings), settings (look
// sensitivity) and end of level (next level, restart).
//
// What combat will bring is made through RouteLevelParts: by default placeholder zombies and a
// placeholder gun. A description whose Problem() is not empty is refused with an error naming the stop;
// the scene then shows the yard and the message, and no route.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/flow/FixedTouchField.h"
#include "game/flow/LevelDescription.h"
#include "game/flow/PlayerHeadBoobing.h"
#include "game/flow/PlayerLookScript.h"
#include "game/flow/PlayerWaypointsManager.h"
#include "game/flow/RouteGun.h"
#include "game/flow/RouteZombie.h"
#include "game/flow/UINavigationManager.h"

struct RouteLevelParts {
    // Adds the zombie component to a zombie's (inactive) object, placed where the zombie waits.
    std::function<RouteZombie*(engine::GameObject& zombie)> makeZombie;
    // Adds the gun to the camera's object; may give none.
    std::function<RouteGun*(engine::GameObject& camera)> makeGun;
};

// What a built level is made of, for the scene's other parts and for tests.
struct RouteLevel {
    engine::Ref<PlayerWaypointsManager> route;
    std::vector<engine::Ref<PlayerWaypoint>> stops;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> view;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> camera;
    engine::Ref<PlayerLookScript> look;
    engine::Ref<FixedTouchField> touchField;
    engine::Ref<PlayerHeadBoobing> headBob;
    engine::Ref<UINavigationManager> panels;
    engine::Ref<engine::CanvasGroup> startPanel;
    engine::Ref<engine::CanvasGroup> gameplayPanel;
    engine::Ref<engine::CanvasGroup> settingsPanel;
    engine::Ref<engine::CanvasGroup> endPanel;
};

class RouteLevelBuilder {
public:
    static constexpr float kEyeHeight = 1.6f;

    // Placeholder zombies and a placeholder gun aimed at them.
    static RouteLevelParts Placeholders();

    // Builds into the scene being built (or the active one). Nothing of the route when the description
    // is refused.
    static std::optional<RouteLevel> Build(const LevelDescription& level, const RouteLevelParts& parts);
    static std::optional<RouteLevel> Build(const LevelDescription& level) {
        return Build(level, Placeholders());
    }
};
