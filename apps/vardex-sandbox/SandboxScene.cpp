/*
 * Builds the whole sandbox in one pass: held items, yard, services, player, icons and HUD, then
 * the optional event log and tour. The level comes before the services and the player because both
 * use the start position it returns. The player comes before the log and the tour, which are
 * handed its parts.
 */
#include "apps/vardex-sandbox/SandboxScene.h"

#include <memory>

#include "apps/vardex-sandbox/SandboxHud.h"
#include "apps/vardex-sandbox/SandboxIcons.h"
#include "apps/vardex-sandbox/SandboxItems.h"
#include "apps/vardex-sandbox/SandboxLevel.h"
#include "apps/vardex-sandbox/TourRunner.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessVolume.h"
#include "framework/core/AudioUtils.h"
#include "framework/core/PoolingManager.h"
#include "framework/core/SurfaceManager.h"
#include "framework/core/WorldManager.h"
#include "framework/player/GameManager.h"
#include "framework/player/PlayerSpawnPoints.h"
#include "framework/player/PostProcessingManager.h"

namespace Sandbox {
namespace {

using engine::GameObject;

void BuildServices(const SandboxLevel& level) {
    GameObject* services = GameObject::Create("Services");
    // Inactive until the references below are set, so the managers wake with their default
    // surface, audio source and volume in place.
    services->SetActive(false);
    services->AddComponent<Vardex::PoolingManager>();
    services->AddComponent<Vardex::SurfaceManager>()->m_DefaultSurface =
        std::make_shared<Vardex::SurfaceInfo>("Concrete");
    // The right side of the assignment is evaluated first, so the audio source is added before
    // AudioUtils.
    services->AddComponent<Vardex::AudioUtils>()->m_2DAudioSource =
        services->AddComponent<engine::AudioSource>();
    services->AddComponent<Vardex::WorldManager>();
    services->AddComponent<Vardex::GameManager>();

    auto profile = std::make_shared<engine::PostProcessProfile>("Sandbox");
    profile->AddSettings<engine::ColorGrading>();
    auto* volume = services->AddComponent<engine::PostProcessVolume>();
    volume->SetProfile(profile);
    auto* post = services->AddComponent<Vardex::PostProcessingManager>();
    post->m_PPVolume = volume;
    services->SetActive(true);

    // Respawns are at the start, dropped onto the court.
    GameObject* spawns = GameObject::Create("Spawn Points");
    // One unit above the start: with the default start of (0, 0.05, -6) the point is (0, 1.05,
    // -6). The mask ~0 has every bit set, so it names every layer.
    spawns->GetTransform().SetPosition(level.playerStart + engine::Vector3{0.0f, 1.0f, 0.0f});
    spawns->AddComponent<Vardex::PlayerSpawnPoints>()->m_GroundLayerMask = ~0;
}

}  // namespace

SandboxScene BuildSandbox(engine::Scene& scene, const SandboxOptions& options) {
    SandboxLook look;  // the renderers keep the materials it hands out
    SandboxScene built;
    InstallFirstPersonItems(scene, look);
    const SandboxLevel level = BuildLevel(scene, look);
    // A count of zero or less adds no pile.
    if (options.loosePlanks > 0) AddDebrisPile(look, {-6.0f, 0.0f, -10.0f}, options.loosePlanks);
    BuildServices(level);
    built.player = BuildPlayer(level.playerStart, level.playerYaw);
    PaintItemIcons();
    BuildHud();
    // A tour brings the event log with it even when eventLog is off.
    if (options.eventLog || options.tour) {
        built.log = GameObject::Create("Event Log")->AddComponent<EventLog>();
        built.log->m_Sink = options.sink;
        built.log->WatchPlayer(*built.player.player, *built.player.handler);
        built.log->WatchScene();
    }
    if (options.tour) {
        auto* runner = GameObject::Create("Tour")->AddComponent<TourRunner>();
        runner->m_Tour = *options.tour;
        runner->m_Player = built.player.player;
        runner->m_Look = built.player.look;
        runner->m_View = &built.player.camera->GetTransform();
    }
    return built;
}

}  // namespace Sandbox
