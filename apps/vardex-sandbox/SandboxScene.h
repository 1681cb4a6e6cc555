#pragma once
// The whole sandbox scene: the scene services (surfaces, pools, 2D audio, game manager, spawn points,
// post-processing), the level, the first-person items, the player, the HUD and, when asked, the event
// log and a scripted tour. Registered as the app's only scene.
//
//   SandboxOptions options;
//   options.tour = TourScript::Load("content/sandbox/tour.json", error);
//   engine::SceneManager::SetBuildList({{"Sandbox", [options](engine::Scene& s) { BuildSandbox(s, options);
//   }}});

#include <optional>

#include "apps/vardex-sandbox/EventLog.h"
#include "apps/vardex-sandbox/SandboxPlayer.h"
#include "apps/vardex-sandbox/TourScript.h"
#include "engine/core/Scene.h"

namespace Sandbox {

struct SandboxOptions {
    std::optional<TourScript> tour;
    bool eventLog = false;
    EventLog::Sink sink;  // where the event lines go (standard output when empty)
    int loosePlanks = 0;  // extra loose debris beside the deck
};

struct SandboxScene {
    SandboxPlayer player;
    EventLog* log = nullptr;
};

SandboxScene BuildSandbox(engine::Scene& scene, const SandboxOptions& options);

}  // namespace Sandbox
