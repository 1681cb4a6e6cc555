/*
 * Builds a complete fighting scene in code and offers helpers to add zombies and aim the view.
 * Build works in a fixed order: yard, navigation bake, player hierarchy, interface, then Equip
 * from the base class, and last the barrels and zombies that rely on what Equip created. LookAt
 * splits the aim between the player's body, which takes the yaw, and the camera, which takes the
 * pitch.
 */
#include "game/combat/CombatArena.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/TextFormat.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/flow/GameUi.h"
#include "game/flow/UINavigationManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr float kEyeHeight = 1.6f;

// A static box of the yard: seen, hit by rays, baked into the navigation surface.
void Wall(const char* name, const Vector3& centre, const Vector3& size, const Color& color) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(centre);
    // The size is applied as the object's scale, which is why neither the mesh nor the collider is
    // given dimensions.
    go->GetTransform().SetLocalScale(size);
    go->AddComponent<engine::MeshFilter>()->SetMesh(engine::PrimitiveMeshes::Cube());
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(name, color));
    go->AddComponent<engine::BoxCollider>();
}

}  // namespace

CombatArena* CombatArena::Build(const CombatArenaSettings& settings) {
    GameObject* root = GameObject::Create("Combat Arena");
    auto* arena = root->AddComponent<CombatArena>();

    // The yard.
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    sun->AddComponent<engine::Light>(engine::LightType::Directional)->intensity = 1.0f;
    const Color stone{0.46f, 0.46f, 0.49f, 1.0f};
    // Centred half a unit down with a height of 1, so the walking surface lies at y = 0.
    Wall("Ground", {0.0f, -0.5f, 8.0f}, {40.0f, 1.0f, 40.0f}, {0.33f, 0.36f, 0.30f, 1.0f});
    Wall("Back Wall", {0.0f, 1.5f, 22.0f}, {30.0f, 3.0f, 0.6f}, stone);
    Wall("Left Wall", {-10.0f, 1.0f, 10.0f}, {0.6f, 2.0f, 20.0f}, stone);
    Wall("Right Wall", {10.0f, 1.0f, 10.0f}, {0.6f, 2.0f, 20.0f}, stone);
    Wall("Crate", {2.5f, 0.5f, 5.5f}, {1.0f, 1.0f, 1.0f}, {0.55f, 0.40f, 0.24f, 1.0f});
    engine::NavMeshBuildSettings bake;
    bake.agentRadius = 0.35f;
    // The bake comes after the walls and before the player, barrels and zombies exist, so none of
    // those is built into the surface.
    engine::NavigationSystem::Get().BakeScene(bake);

    // The player: body, view, shaking rig, camera.
    CombatRig rig;
    rig.player = GameObject::Create("Player");
    GameObject* view = GameObject::Create("View", &rig.player->GetTransform());
    view->GetTransform().SetLocalPosition({0.0f, kEyeHeight, 0.0f});
    rig.view = &view->GetTransform();
    // The rig sits between view and camera: the shake moves the rig's local position while LookAt
    // turns the camera's local rotation, so neither overwrites the other.
    rig.shake = &GameObject::Create("Camera Rig", rig.view)->GetTransform();
    rig.camera = GameObject::Create("Main Camera", rig.shake);
    rig.camera->SetTag("MainCamera");
    auto* camera = rig.camera->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.42f, 0.47f, 0.52f, 1.0f};
    camera->fieldOfView = 60.0f;

    // The interface: the in-game panel with the crosshair.
    engine::Canvas* hud = engine::UiFactory::CreateCanvas("HUD");
    rig.canvas = &hud->GetTransform();
    rig.panels = hud->GetGameObject().AddComponent<UINavigationManager>();
    GameObject* gameplay = engine::UiFactory::CreateObject("Gameplay Panel", rig.canvas);
    engine::RectTransform::Of(*gameplay)->Stretch();
    rig.gameplayPanel = gameplay->AddComponent<engine::CanvasGroup>();
    rig.panels->gameplayPanel = rig.gameplayPanel;
    rig.hud = &gameplay->GetTransform();
    GameUi::Crosshair(rig.hud);

    CombatKitSettings kit;
    kit.playerHealth = settings.playerHealth;
    kit.grenades = settings.grenades;
    // Has to come before AddBarrel and AddZombie, which use the player, health, wallet and sound
    // list that Equip sets up.
    arena->Equip(rig, kit);

    // The two default barrels stand about 1.2 apart, well within the explode range of 3 that
    // AddBarrel sets.
    for (const Vector3& base : settings.barrels) arena->AddBarrel(base);
    const int perRow = 6;
    for (int i = 0; i < settings.zombies; ++i) {
        const int row = i / perRow, column = i % perRow;
        // The last row may be short and is centred by its own count. With 8 zombies, row 0 holds 6
        // at x from -4 to 4, and row 1 holds 2 at -0.8 and 0.8, standing 1.8 further back.
        const int inRow = std::min(perRow, settings.zombies - row * perRow);
        const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * 1.6f;
        arena->AddZombie({x, 0.0f, settings.zombieDistance + 1.8f * static_cast<float>(row)},
                         settings.zombieHealth, settings.zombieBounty);
    }
    return arena;
}

ZombieNPC* CombatArena::AddZombie(const Vector3& position, int health, int bounty) {
    ZombieRigSettings rig;
    rig.position = position;
    // The yaw points from the position to the world origin, where Build leaves the player. A
    // zombie at (1.6, 0, 9) gets about -170 degrees, nearly straight down -z.
    rig.yawDegrees = engine::Mathf::Atan2(-position.x, -position.z) * engine::Mathf::Rad2Deg;
    rig.health = health;
    rig.bounty = bounty;
    // The number is the count before this zombie is added, so the first is "Zombie 0".
    return AddZombie("Zombie " + engine::FormatInt(static_cast<long long>(zombies.size())), rig);
}

void CombatArena::LookAt(const Vector3& point) {
    engine::Transform* body = player.Get();
    engine::Transform* eye = camera.Get();
    if (!body || !eye) return;
    const Vector3 d = point - eye->Position();
    const float yaw = engine::Mathf::Atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // The sign is flipped because a positive turn about x looks down. A point 1 up and 1 ahead
    // gives a pitch of -45 degrees.
    const float pitch = -engine::Mathf::Atan2(d.y, flat) * engine::Mathf::Rad2Deg;
    body->SetEulerAngles({0.0f, yaw, 0.0f});
    eye->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
}
