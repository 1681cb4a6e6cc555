#pragma once
// Builds a level scene from its description: the yard with its walkable surface baked, a marker at each
// stop, the player (navigation agent, view, touch-look body, bobbing camera holder, camera with the gun),
// the stops with their zombies (inactive until their stop wakes them), the route driver, and the level's
// panels: start (the start tap), in-game (route progress, crosshair, settings), settings (look
// sensitivity) and end of level (next level, restart).
//
// The place itself, the zombies and the gun are made through RouteLevelParts: the level's world (by
// default a plain yard), then the zombie on each zombie's object and the gun on the camera (by default
// placeholders). The walkable surface is baked from the world before the player is placed. A description
// whose Problem() is not empty is refused with an error naming the stop; the scene then shows the yard
// and the message, and no route.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "game/flow/FixedTouchField.h"
#include "game/flow/LevelDescription.h"
#include "game/flow/PlayerHeadBoobing.h"
#include "game/flow/PlayerLookScript.h"
#include "game/flow/PlayerWaypointsManager.h"
#include "game/flow/RouteGun.h"
#include "game/flow/RouteZombie.h"
#include "game/flow/UINavigationManager.h"

struct RouteLevelParts {
    // Builds the level's static geometry, lights and looks; the yard when empty.
    std::function<void()> buildWorld;
    // How the walkable surface is baked from it.
    engine::NavMeshBuildSettings navigation = [] {
        engine::NavMeshBuildSettings settings;
        settings.agentRadius = 0.4f;
        return settings;
    }();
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
    engine::Ref<engine::Transform> shake;  // between the bobbing holder and the camera
    engine::Ref<engine::Transform> camera;
    engine::Ref<engine::Transform> canvas;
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
