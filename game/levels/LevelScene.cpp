/*
 * Builds a playable scene from a level file. Load reads the file and, if that fails, sends the
 * game back to the start scene; otherwise Build does the work. Build first hands the route builder
 * two callbacks, one that makes the lights and geometry and one that makes each zombie. It then
 * fits the combat kit onto the player, camera and panels the route returned, and last wires up the
 * buttons that need both. The zombies are matched to their data purely by order, so the loops over
 * stops and zombies in Route and Build have to run the same way.
 */
#include "game/levels/LevelScene.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/combat/CombatKit.h"
#include "game/combat/GunController.h"
#include "game/combat/GunRayCast.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/ThrowableController.h"
#include "game/combat/ZombieNPC.h"
#include "game/combat/ZombieRig.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameScenes.h"
#include "game/flow/GameUi.h"
#include "game/flow/PlayerData.h"
#include "game/levels/LevelFile.h"
#include "procedural/ChairSettings.h"
#include "procedural/ConeSettings.h"
#include "procedural/CylinderSettings.h"
#include "procedural/SphereSettings.h"
#include "procedural/StairsSettings.h"
#include "procedural/TableSettings.h"
#include "procedural/WedgeSettings.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Thickness of a table's top in metres; MeshOf takes it off the piece's height to get the length
// of the legs.
constexpr float kTableTop = 0.075f;

// One material per colour, shared by every piece of that colour so the level draws in few batches.
engine::MaterialPtr Paint(const engine::Color& color) {
    // The cache is static and outlives a level, so a later level reuses its materials, and
    // changing one of them would recolour every piece that shares it. Alpha is not part of the
    // key, which is enough because LevelFile sets it to 1.
    static std::map<std::tuple<float, float, float>, engine::MaterialPtr> cache;
    auto& slot = cache[{color.r, color.g, color.b}];
    if (!slot) slot = std::make_shared<engine::Material>("Level", color);
    return slot;
}

// The mesh of a piece, placed under the piece's base-centre origin by `offset` and `scale`.
struct PieceMesh {
    engine::MeshPtr mesh;
    Vector3 offset;
    Vector3 scale = Vector3::one;
};

// The mesh is moved into shared ownership because BuildPiece gives the same one to the filter, to
// the mesh collider and, for an obstacle, to the navigation source.
engine::MeshPtr Shared(engine::Mesh mesh) {
    return std::make_shared<engine::Mesh>(std::move(mesh));
}

// A piece's position is the centre of its footprint at the bottom, while the meshes have origins
// of their own; the offset makes up the difference. Sizes go either into the generator's settings
// or, where those have no matching field set here, into the scale.
PieceMesh MeshOf(const LevelPiece& piece) {
    const Vector3 s = piece.size;
    switch (piece.shape) {
        case LevelShape::Box:
            // The cube is scaled to the piece's size and lifted by half its height, so a box 3 m
            // high is raised 1.5 m and stands on its position.
            return {engine::PrimitiveMeshes::Cube(), {0.0f, 0.5f * s.y, 0.0f}, s};
        case LevelShape::Stairs: {
            procedural::StairsSettings stairs;
            stairs.width = s.x;
            stairs.height = s.y;
            stairs.depth = s.z;
            stairs.stepWidth = piece.stepWidth;
            // Stairs are moved back by half their width in x only, whereas the wedge below is
            // moved in x and in z; the two offsets are not interchangeable.
            return {Shared(procedural::StairsGenerate(stairs)), {-0.5f * s.x, 0.0f, 0.0f}, Vector3::one};
        }
        case LevelShape::Wedge: {
            procedural::WedgeSettings wedge;
            wedge.width = s.x;
            wedge.height = s.y;
            wedge.depth = s.z;
            return {Shared(procedural::WedgeGenerate(wedge)), {-0.5f * s.x, 0.0f, -0.5f * s.z}, Vector3::one};
        }
        case LevelShape::Cylinder: {
            procedural::CylinderSettings cylinder;
            // The radius comes from the width alone, and the z scale stretches the circle to the
            // depth: a size of 2 by 3 by 1 gives radius 1 and a z scale of 0.5, so the depth is 1.
            // The cone is built the same way.
            cylinder.radiusTop = cylinder.radiusBottom = 0.5f * s.x;
            cylinder.height = s.y;
            cylinder.heightSegments = 1;
            cylinder.radialSegments = 20;
            return {Shared(procedural::CylinderGenerate(cylinder)),
                    {0.0f, 0.5f * s.y, 0.0f},
                    {1.0f, 1.0f, s.z / s.x}};
        }
        case LevelShape::Cone: {
            procedural::ConeSettings cone;
            cone.radiusBottom = 0.5f * s.x;
            cone.height = s.y;
            cone.heightSegments = 1;
            return {
                Shared(procedural::ConeGenerate(cone)), {0.0f, 0.5f * s.y, 0.0f}, {1.0f, 1.0f, s.z / s.x}};
        }
        case LevelShape::Sphere: {
            procedural::SphereSettings sphere;
            // The width sets the radius and the other two axes are scaled against it: a size of 2
            // by 1 by 4 gives radius 1 and a scale of 1, 0.5, 2.
            sphere.radius = 0.5f * s.x;
            sphere.widthSegments = 20;
            sphere.heightSegments = 12;
            return {Shared(procedural::SphereGenerate(sphere)),
                    {0.0f, 0.5f * s.y, 0.0f},
                    {1.0f, s.y / s.x, s.z / s.x}};
        }
        case LevelShape::Table: {
            procedural::TableSettings table;
            table.width = s.x;
            table.depth = s.z;
            table.height = kTableTop;
            // A table 0.8 m high gets legs of 0.725 m. For one hardly thicker than its top, the
            // minimum keeps the leg length above zero.
            table.legHeight = std::max(0.01f, s.y - kTableTop);
            return {Shared(procedural::TableGenerate(table)), {}, Vector3::one};
        }
        case LevelShape::Chair: {
            procedural::ChairSettings chair;
            chair.width = s.x;
            chair.depth = s.z;
            // Legs and back are fixed shares of the height: a chair 1 m high has legs of 0.45 m
            // and a back of 0.5 m.
            chair.legHeight = 0.45f * s.y;
            chair.backHeight = 0.5f * s.y;
            return {Shared(procedural::ChairGenerate(chair)), {}, Vector3::one};
        }
    }
    // Every shape of the enum returns above, so this is reached only by a value outside it, which
    // gets a plain unit cube.
    return {engine::PrimitiveMeshes::Cube(), {}, Vector3::one};
}

// Two objects make up a piece. The root holds position and yaw, and its child holds the mesh's
// offset and scale, so the piece turns about the centre of its footprint and not about the mesh's
// own origin.
void BuildPiece(const LevelPiece& piece, size_t index) {
    GameObject* root = GameObject::Create("Piece " + std::to_string(index + 1));
    root->GetTransform().SetPosition(piece.position);
    root->GetTransform().SetEulerAngles({0.0f, piece.yaw, 0.0f});
    const PieceMesh shape = MeshOf(piece);
    GameObject* go = GameObject::Create("Mesh", &root->GetTransform());
    go->GetTransform().SetLocalPosition(shape.offset);
    go->GetTransform().SetLocalScale(shape.scale);
    go->AddComponent<engine::MeshFilter>()->SetMesh(shape.mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Paint(piece.color));
    if (piece.shape == LevelShape::Box)
        go->AddComponent<engine::BoxCollider>();
    else
        go->AddComponent<engine::MeshCollider>(shape.mesh);
    // A piece that only blocks goes on the layer that Build masks out of the navigation settings,
    // and is entered as an obstacle with its own source. A walkable one keeps its layer, so its
    // surface can be gathered.
    if (!piece.walkable) {
        go->SetLayer(LevelScene::kPropLayer);
        go->AddComponent<engine::NavMeshSource>(shape.mesh, engine::NavArea::Obstacle);
    }
}

void BuildLooks(const LevelData& level) {
    engine::RenderSettings& looks = engine::RenderSettings::Current();
    looks.ambientLight = level.ambient;
    looks.skyColor = level.sky;
    // With fog on, the horizon takes the fog's colour, so distant geometry fades into the sky
    // without a visible edge.
    looks.horizonColor = level.fog ? level.fogColor : level.sky;
    looks.fog = level.fog;
    looks.fogMode = engine::FogMode::ExponentialSquared;
    looks.fogColor = level.fogColor;
    looks.fogDensity = level.fogDensity;
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles(level.sunRotation);
    auto* light = sun->AddComponent<engine::Light>(engine::LightType::Directional);
    light->color = level.sunColor;
    light->intensity = level.sunIntensity;
    for (size_t i = 0; i < level.lights.size(); ++i) {
        const LevelLight& lamp = level.lights[i];
        GameObject* go = GameObject::Create("Lamp " + std::to_string(i + 1));
        go->GetTransform().SetPosition(lamp.position);
        auto* point = go->AddComponent<engine::Light>(engine::LightType::Point);
        point->color = lamp.color;
        point->intensity = lamp.intensity;
        point->range = lamp.range;
    }
}

// Only the places where zombies emerge go into the route; their health, damage and looks stay in
// the level and are picked up by makeZombie in Build. No zombie may be skipped or reordered here,
// or it would get another one's data.
LevelDescription Route(const LevelData& level) {
    LevelDescription route;
    route.name = level.name;
    route.title = level.title;
    route.footsteps = level.footsteps;
    route.playerStart = level.playerStart;
    route.playerFacing = level.playerRotation;
    for (const LevelStopData& data : level.stops) {
        LevelStop stop;
        stop.position = data.position;
        stop.facing = data.rotation;
        stop.needToRotate = data.needToRotate;
        for (const LevelZombie& zombie : data.zombies) stop.zombies.push_back(zombie.emerge);
        route.stops.push_back(std::move(stop));
    }
    return route;
}

int ChosenGun() {
    const std::optional<PlayerData> record =
        FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName);
    // Without a saved record the first gun, index 0, is used.
    return record ? record->slectedWeopenIndex : 0;
}

// The rewarded-advertisement buttons of a level: heal (shown by the player's health below half), shield
// and double damage on the playing view, a free grenade in place of the throw button once the grenades
// are gone, and on the end panel the doubled level reward, which the next level's tap then pays.
void AddRewardButtons(CombatKit& kit, const RouteLevel& route, engine::Button* throwButton) {
    constexpr float kBoostSeconds = 10.0f;
    engine::Transform* hud = &route.gameplayPanel->GetTransform();
    PlayerHealth* health = kit.health.Get();
    GunRayCast* shotRay = kit.shotRay.Get();
    if (health != nullptr) {
        engine::Button* heal = GameUi::Button(hud, "HEAL (AD)", {0.0f, 0.0f}, {170.0f, 270.0f},
                                              engine::PersistentCall::Void(health, "IncreaseHealth"));
        // The button starts hidden, and the health component is given its object so that it can
        // show it.
        heal->GetGameObject().SetActive(false);
        health->healthIncreaseButton = &heal->GetGameObject();
        GameUi::Button(hud, "SHIELD (AD)", {0.0f, 0.0f}, {170.0f, 190.0f},
                       engine::PersistentCall::WithFloat(health, "SetCantGetHurt", kBoostSeconds));
    }
    if (shotRay != nullptr)
        GameUi::Button(hud, "x2 DAMAGE (AD)", {0.0f, 0.0f}, {170.0f, 110.0f},
                       engine::PersistentCall::WithFloat(shotRay, "DoubleDamageForTime", kBoostSeconds));
    if (ThrowableController* thrower = kit.thrower.Get()) {
        engine::Button* free =
            GameUi::Button(hud, "+1 GRENADE (AD)", {1.0f, 0.0f}, {-170.0f, 110.0f}, engine::PersistentCall{});
        // The listener keeps a Ref and tests it at the moment of the tap, so it does not rely on
        // the thrower still being there.
        free->onClick.AddListener([ref = engine::Ref<ThrowableController>(thrower)] {
            if (ThrowableController* t = ref.Get()) t->GetFreeGrenade();
        });
        // This button sits at the same spot as the GRENADE button made in Build, so it starts
        // hidden, and the thrower gets both objects in order to swap them.
        free->GetGameObject().SetActive(false);
        thrower->getGranadeButtonRewardUI = &free->GetGameObject();
        if (throwButton != nullptr) thrower->throwGranadeButtonUI = &throwButton->GetGameObject();
    }
    PlayerCurrancy* wallet = kit.wallet.Get();
    engine::CanvasGroup* end = route.endPanel.Get();
    // What follows needs both the wallet and the end panel, so it stays behind the buttons that
    // can do without them.
    if (wallet == nullptr || end == nullptr) return;
    engine::Button* doubled =
        GameUi::Button(&end->GetTransform(), "x2 REWARD (AD)", {0.5f, 0.5f}, {0.0f, 100.0f},
                       engine::PersistentCall::Void(wallet, "DoubletheReward"));
    wallet->doubleRewardButton = &doubled->GetGameObject();
    // The button is found by the name "NEXT LEVEL". If the end panel's button were renamed, the
    // lookup would give nothing and the reward would go unpaid without any message.
    if (engine::Transform* next = end->GetTransform().Find("NEXT LEVEL"))
        if (auto* button = next->GetGameObject().GetComponent<engine::Button>())
            button->onClick.AddListener([ref = engine::Ref<PlayerCurrancy>(wallet)] {
                if (PlayerCurrancy* w = ref.Get()) w->GetReward();
            });
}

}  // namespace

// The callbacks below capture locals of this function by reference, so they are valid only while
// it runs; the route builder has to call them before it returns.
std::optional<LevelSceneParts> LevelScene::Build(const LevelData& level) {
    // The zombies in route order, as the route builder asks for them.
    std::vector<std::pair<const LevelZombie*, Vector3>> waiting;
    for (const LevelStopData& stop : level.stops)
        for (const LevelZombie& zombie : stop.zombies) waiting.emplace_back(&zombie, stop.position);
    std::vector<ZombieNPC*> built;

    RouteLevelParts parts;
    parts.buildWorld = [&level] {
        BuildLooks(level);
        for (size_t i = 0; i < level.geometry.size(); ++i) BuildPiece(level.geometry[i], i);
    };
    // Every bit is set except that of the prop layer, where BuildPiece puts the pieces that are
    // not walkable.
    parts.navigation.layerMask = ~(1 << kPropLayer);
    parts.makeZombie = [&](GameObject& go) -> RouteZombie* {
        // The number of zombies built so far is the index of the next one, so the first call takes
        // entry 0 and the push below moves on to entry 1. The builder must call this no more than
        // once per zombie of the route.
        const auto& [data, stop] = waiting[built.size()];
        ZombieRigSettings settings;
        settings.position = data->emerge;
        // The zombie faces the stop it belongs to. With x as the first argument, yaw 0 looks along
        // +z, so a stop 3 m away along +x gives atan2(3, 0), which is 90 degrees.
        settings.yawDegrees =
            engine::Mathf::Atan2(stop.x - data->emerge.x, stop.z - data->emerge.z) * engine::Mathf::Rad2Deg;
        settings.health = data->ZombieHealth;
        settings.bounty = data->ZombieDeadCurrancy;
        settings.hitDamage = data->HitDamage;
        settings.stopDistance = data->stopDistance;
        settings.look = data->look;
        settings.footsteps = level.footsteps;
        built.push_back(ZombieRig::Build(go.Name(), settings, &go));
        return built.back();
    };
    std::optional<RouteLevel> route = RouteLevelBuilder::Build(Route(level), parts);
    // Nothing of the combat kit exists yet at this point, since all of it hangs on the objects of
    // a finished route.
    if (!route) return std::nullopt;

    if (auto* camera = route->camera->GetComponent<engine::Camera>()) camera->backgroundColor = level.sky;
    GameObject* kitObject = GameObject::Create("Combat");
    auto* kit = kitObject->AddComponent<CombatKit>();
    CombatRig rig;
    rig.player = &route->player->GetGameObject();
    rig.view = route->view.Get();
    rig.shake = route->shake.Get();
    rig.camera = &route->camera->GetGameObject();
    rig.hud = &route->gameplayPanel->GetTransform();
    rig.canvas = route->canvas.Get();
    rig.gameplayPanel = route->gameplayPanel.Get();
    rig.panels = route->panels.Get();
    CombatKitSettings settings;
    settings.grenades = level.grenades;
    settings.gun = ChosenGun();
    // Equip comes before everything else done with the kit: the zombies and barrels are added to
    // an equipped kit, and the lines further down use its thrower and death panel without testing
    // them.
    kit->Equip(rig, settings);
    for (ZombieNPC* zombie : built) kit->Enlist(zombie);
    for (const LevelBarrel& barrel : level.barrels) kit->AddBarrel(barrel.position, barrel.health);

    PlayerWaypointsManager* driver = route->route.Get();
    // The gun is tested, unlike the thrower below, so a kit without one leaves the route with no
    // active gun set.
    if (GunController* gun = kit->gun.Get()) driver->SetActiveGun(gun);
    kit->thrower->PlayerWaypointsManager = driver;
    engine::Button* throwButton = GameUi::Button(rig.hud, "GRENADE", {1.0f, 0.0f}, {-170.0f, 110.0f},
                                                 engine::PersistentCall::Void(kit->thrower.Get(), "Throw"));
    AddRewardButtons(*kit, *route, throwButton);
    // This button waits until here because it joins the kit's death panel to the route's driver,
    // and needs both to exist.
    GameUi::Button(&kit->deathPanel->GetTransform(), "RESTART", {0.5f, 0.5f}, {0.0f, -60.0f},
                   engine::PersistentCall::Void(driver, "RestartLevel"));
    return LevelSceneParts{*route, kit};
}

// An empty result for an unreadable level comes with a request for the start scene already made,
// so the caller has nothing to build and should not go on.
std::optional<LevelSceneParts> LevelScene::Load(std::string_view contentPath, int buildIndex) {
    std::string error;
    const std::optional<LevelData> level = LevelFile::Load(contentPath, error);
    if (!level) {
        engine::Debug::LogError("This level cannot be played: " + error);
        // The stored level steps over the broken one, so the boot from the start scene goes on to the next
        // level (or the closing scene) instead of coming back here for ever.
        if (buildIndex >= GameScenes::kFirstLevel)
            FileHandler::UpdateJSON<PlayerData>(
                FileHandler::PlayerDataSaveFileName,
                [next = buildIndex + 1](PlayerData& record) { record.currentGameLevel = next; });
        engine::SceneManager::LoadScene(GameScenes::kStartScene);
        return std::nullopt;
    }
    return Build(*level);
}
