/*
 * Assembles a playable level scene from a LevelDescription in one pass. Build first checks the
 * description, then makes the world and bakes it, then creates the player rig, the interface and
 * the stops with their zombies, and last wires them all into the route driver. The pieces are
 * connected by direct pointers and by button calls that name their target method, so each object
 * has to exist before the one that refers to it. The factories in RouteLevelParts are called along
 * the way: the world before the bake, the zombies stop by stop, the gun after the last zombie. The
 * RouteLevel returned at the end holds references to the same objects the driver uses.
 */
#include "game/flow/RouteLevelBuilder.h"

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/core/PersistentCall.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/flow/EarlyTap.h"
#include "game/flow/GameUi.h"
#include "game/flow/PlaceholderGun.h"
#include "game/flow/PlaceholderZombie.h"
#include "game/flow/RouteProgressLabel.h"
#include "game/flow/SceneBackdrop.h"
#include "game/flow/SceneNameLabel.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

constexpr float kStopDistanceToRotate = 0.6f;
constexpr float kRotateSpeed = 0.8f;
constexpr float kWalkSpeed = 3.5f;
// Highest number tried in a footstep clip name; numbering starts at 1.
constexpr int kFootstepVariants = 4;

// The block is 0.04 thick and is raised by half of that, 0.02, so its underside lies level with
// the stop. It gets no NavMeshSource, unlike the props of the yard.
void AddMarker(const Vector3& at) {
    SceneBackdrop::AddBlock("Stop marker", {0.95f, 0.85f, 0.2f, 1.0f}, at + Vector3(0.0f, 0.02f, 0.0f),
                            {1.2f, 0.04f, 1.2f});
}

// The transforms of the player, each the parent of the next: root, view, body, holder, shake,
// camera. Every kind of motion has its own link, so the facing, the look yaw, the head bob, the
// shake and the look pitch can each be written without overwriting another. The pointers serve
// only while Build runs.
struct PlayerRig {
    GameObject* root;
    Transform* view;
    Transform* body;
    Transform* holder;
    Transform* shake;
    Transform* camera;
    engine::NavMeshAgent* agent;
};

// Creates the chain from the root down, because each object needs its parent's transform when it
// is made. The caller must have baked the walkable surface already, since the agent is added here.
PlayerRig BuildPlayer(const LevelDescription& level) {
    PlayerRig rig{};
    rig.root = GameObject::Create("Player");
    rig.root->GetTransform().SetPosition(level.playerStart);
    rig.agent = rig.root->AddComponent<engine::NavMeshAgent>();
    rig.agent->speed = kWalkSpeed;
    // With these two flags off, the agent does not write its own position and rotation to the root
    // transform.
    rig.agent->updatePosition = false;
    rig.agent->updateRotation = false;
    rig.agent->canBePushed = false;  // a crowd of zombies around a stop never moves the player
    rig.view = &GameObject::Create("View", &rig.root->GetTransform())->GetTransform();
    // The starting yaw goes on the view and not on the root. The body is created under it
    // afterwards, so the touch look begins from a body with no turn of its own.
    rig.view->SetEulerAngles({0.0f, level.playerFacing, 0.0f});
    rig.body = &GameObject::Create("Body", rig.view)->GetTransform();
    rig.holder = &GameObject::Create("Camera holder", rig.body)->GetTransform();
    // A local offset, so the eyes follow the height of the start position: a start at y 0 puts the
    // camera at 1.6, a start at y 2 at 3.6.
    rig.holder->SetLocalPosition({0.0f, RouteLevelBuilder::kEyeHeight, 0.0f});
    rig.shake = &GameObject::Create("Camera shake", rig.holder)->GetTransform();
    GameObject* cam = GameObject::Create("Main Camera", rig.shake);
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.42f, 0.47f, 0.52f, 1.0f};
    camera->fieldOfView = 60.0f;
    rig.camera = &cam->GetTransform();
    return rig;
}

// Collects the clips that exist for a surface and skips missing numbers. For "grass" it tries
// footstep_grass_1 to footstep_grass_4; if only 1 and 3 are in the bank, the result holds those
// two in that order. An unknown surface gives an empty list, not an error.
std::vector<engine::AudioClipPtr> FootstepClips(const std::string& surface) {
    std::vector<engine::AudioClipPtr> clips;
    const engine::SoundBank& bank = engine::SoundBank::Main();
    for (int i = 1; i <= kFootstepVariants; ++i) {
        const std::string name = "footstep_" + surface + "_" + std::to_string(i);
        if (bank.Contains(name)) clips.push_back(bank.Get(name));
    }
    return clips;
}

}  // namespace

// Both factories share one list through the captured pointer, which also keeps it alive after this
// function returns. makeZombie fills the list and makeGun reads it, so the gun has to be made
// after the zombies. Each call here starts a new list, so parts from separate calls do not share
// targets.
RouteLevelParts RouteLevelBuilder::Placeholders() {
    auto zombies = std::make_shared<std::vector<engine::Ref<PlaceholderZombie>>>();
    RouteLevelParts parts;
    parts.makeZombie = [zombies](GameObject& go) -> RouteZombie* {
        // The block is placed in world space with its centre at half the zombie's height, which
        // puts its feet at the object's position. Passing true to SetParent keeps that world
        // placement when it moves under the zombie, and from then on it is shown and hidden with
        // it.
        SceneBackdrop::AddBlock(
            "Body", {0.75f, 0.1f, 0.1f, 1.0f},
            go.GetTransform().Position() + Vector3(0.0f, 0.5f * PlaceholderZombie::kHeight, 0.0f),
            {0.7f, PlaceholderZombie::kHeight, 0.4f})
            ->GetTransform()
            .SetParent(&go.GetTransform(), true);
        auto* zombie = go.AddComponent<PlaceholderZombie>();
        zombies->push_back(zombie);
        return zombie;
    };
    parts.makeGun = [zombies](GameObject& camera) -> RouteGun* {
        auto* gun = camera.AddComponent<PlaceholderGun>();
        // Takes the zombies collected up to this call; one made later would not be among the
        // targets.
        gun->targets = *zombies;
        return gun;
    };
    return parts;
}

std::optional<RouteLevel> RouteLevelBuilder::Build(const LevelDescription& level,
                                                   const RouteLevelParts& parts) {
    // Made before the description is checked, so a refused level still reports its name.
    GameObject::Create("LevelName")->AddComponent<SceneNameLabel>(level.name);
    // The check comes before any part of the route is made, so a refusal leaves no half-built
    // player or panels behind. The message goes both to the log and onto the backdrop's label.
    if (const std::string problem = level.Problem(); !problem.empty()) {
        engine::Debug::LogError("Cannot build the route: " + problem);
        SceneBackdrop::Build("This level cannot be played:\n" + problem);
        return std::nullopt;
    }

    // The default is BuildYard and not SceneBackdrop::Build, because the latter also adds a camera
    // tagged MainCamera and a canvas, and the player rig and the interface bring their own.
    if (parts.buildWorld)
        parts.buildWorld();
    else
        SceneBackdrop::BuildYard();
    for (const LevelStop& stop : level.stops) AddMarker(stop.position);
    // A failed bake is logged and the build goes on, so receiving a RouteLevel does not by itself
    // prove that there is a walkable surface.
    if (!engine::NavigationSystem::Get().BakeScene(parts.navigation))
        engine::Debug::LogError("Cannot bake the walkable surface of level \"" + level.name + "\"");

    RouteLevel built;
    const PlayerRig rig = BuildPlayer(level);
    built.agent = rig.agent;
    built.player = &rig.root->GetTransform();
    built.view = rig.view;
    built.body = rig.body;
    built.shake = rig.shake;
    built.camera = rig.camera;

    // The interface: the drag area under everything, then the panels.
    engine::Canvas* canvas = GameUi::Canvas("Canvas");
    Transform* ui = &canvas->GetTransform();
    built.canvas = ui;
    // The image only gives the touch field an area as large as the canvas, so its alpha is 0.
    engine::Image* dragArea = engine::UiFactory::CreateImage("Touch field", ui, {1.0f, 1.0f, 1.0f, 0.0f});
    engine::RectTransform::Of(dragArea->GetGameObject())->Stretch();
    built.touchField = dragArea->GetGameObject().AddComponent<FixedTouchField>();

    // The driver and the panel manager are created before the panels, because the buttons below
    // need them as call targets.
    GameObject* routeObject = GameObject::Create("Route");
    auto* route = routeObject->AddComponent<PlayerWaypointsManager>();
    built.route = route;
    auto* panels = routeObject->AddComponent<UINavigationManager>();
    built.panels = panels;

    engine::CanvasGroup* start = GameUi::Panel(ui, "Start panel", true);
    // A level without a title shows its name instead.
    GameUi::Label(&start->GetTransform(), level.title.empty() ? level.name : level.title, 56.0f, {0.5f, 0.5f},
                  {0.0f, 120.0f});
    GameUi::Label(&start->GetTransform(), "Drag to look; rest the crosshair on a zombie to shoot", 24.0f,
                  {0.5f, 0.5f}, {0.0f, 50.0f});
    // The button finds its method by the text "StartGame", so renaming the method means changing
    // this string too; the compiler does not connect the two. The same goes for the other named
    // calls below.
    engine::Button* startButton =
        GameUi::Button(&start->GetTransform(), "START", {0.5f, 0.5f}, {0.0f, -60.0f},
                       engine::PersistentCall::Void(route, "StartGame"));
    startButton->GetGameObject().AddComponent<KeptTapButton>()->button = startButton;

    engine::CanvasGroup* gameplay = GameUi::Panel(ui, "Gameplay panel", false);
    auto* progress = gameplay->GetGameObject().AddComponent<RouteProgressLabel>();
    progress->route = route;
    // Starts empty; RouteProgressLabel writes the line once the game has started.
    progress->label = GameUi::Label(&gameplay->GetTransform(), "", 30.0f, {0.5f, 1.0f}, {0.0f, -40.0f});
    GameUi::Crosshair(&gameplay->GetTransform());
    // The settings panel returns to the in-game panel (a run-time listener: the call takes the panel).
    engine::Button* settingsButton = GameUi::Button(&gameplay->GetTransform(), "SETTINGS", {1.0f, 1.0f},
                                                    {-150.0f, -50.0f}, engine::PersistentCall{});
    // ShowSettingsPanel stores the panel it is given, and HideSettingsPanel later shows that one
    // again. The references are looked up at each click, so a click after the manager is gone does
    // nothing.
    settingsButton->onClick.AddListener(
        [panelsRef = engine::Ref<UINavigationManager>(panels),
         gameplayRef = engine::Ref<engine::CanvasGroup>(gameplay)] {
            if (panelsRef) panelsRef->ShowSettingsPanel(gameplayRef.Get());
        },
        panels);

    engine::CanvasGroup* settings = GameUi::Panel(ui, "Settings panel", true);
    GameUi::Label(&settings->GetTransform(), "Look sensitivity", 32.0f, {0.5f, 0.5f}, {0.0f, 90.0f});
    engine::Slider* sensitivity =
        engine::UiFactory::CreateSlider("Sensitivity", &settings->GetTransform(), {420.0f, 28.0f});
    GameUi::Place(sensitivity->GetGameObject(), {0.5f, 0.5f}, {0.0f, 30.0f}, {420.0f, 28.0f});
    // The range is set before the slider's listener is added further down, so a value changed by
    // these limits does not reach SetPlayerSensitivity.
    sensitivity->SetMinValue(0.05f);
    sensitivity->SetMaxValue(1.5f);
    GameUi::Button(&settings->GetTransform(), "BACK", {0.5f, 0.5f}, {0.0f, -60.0f},
                   engine::PersistentCall::Void(panels, "HideSettingsPanel"));

    engine::CanvasGroup* end = GameUi::Panel(ui, "End panel", true);
    GameUi::Label(&end->GetTransform(), "Level complete", 56.0f, {0.5f, 0.5f}, {0.0f, 120.0f});
    GameUi::Button(&end->GetTransform(), "NEXT LEVEL", {0.5f, 0.5f}, {0.0f, 10.0f},
                   engine::PersistentCall::Void(route, "LoadNextLevel"));
    GameUi::Button(&end->GetTransform(), "RESTART", {0.5f, 0.5f}, {0.0f, -80.0f},
                   engine::PersistentCall::Void(route, "RestartLevel"));

    built.startPanel = start;
    built.gameplayPanel = gameplay;
    built.settingsPanel = settings;
    built.endPanel = end;
    // The manager gets the start, gameplay and settings panels. The end panel goes to the route
    // driver alone, as endlevelUI.
    panels->startPanelCanvasGroup = start;
    panels->gameplayPanel = gameplay;
    panels->settingsPanel = settings;

    // The look: yaw on the body, pitch on the camera, the slider bound to the sensitivity.
    auto* look = rig.body->GetGameObject().AddComponent<PlayerLookScript>();
    look->PlayerTransform = rig.body;
    look->PlayerCam = rig.camera;
    look->FixedTouchField = built.touchField;
    look->SensitivitySlider = sensitivity;
    // Unlike the Void calls of the buttons, this one passes the slider's new value on to the
    // method.
    sensitivity->onValueChanged.AddPersistentCall(
        engine::PersistentCall::WithEventValue(look, "SetPlayerSensitivity"));
    built.look = look;

    auto* bob = rig.holder->GetGameObject().AddComponent<PlayerHeadBoobing>();
    bob->controller = rig.agent;
    // The footstep source sits on the root, outside the bobbing holder, and stays silent until a
    // step is played.
    bob->playerSrc = rig.root->AddComponent<engine::AudioSource>();
    bob->playerSrc->playOnAwake = false;
    bob->playerFootStepsSounds = FootstepClips(level.footsteps);
    built.headBob = bob;

    // The stops and their zombies.
    for (size_t i = 0; i < level.stops.size(); ++i) {
        // Stops keep the order of the description. Names count from 1, so index 0 gives "Stop 1"
        // and its second zombie is "Zombie 1.2".
        const LevelStop& description = level.stops[i];
        GameObject* stopObject = GameObject::Create("Stop " + std::to_string(i + 1));
        stopObject->GetTransform().SetPosition(description.position);
        auto* stop = stopObject->AddComponent<PlayerWaypoint>();
        stop->WaypointPos = &stopObject->GetTransform();
        stop->WaypointPlayerRot = {0.0f, description.facing, 0.0f};
        stop->needToRotate = description.needToRotate;
        stop->PlayerWaypointsManager = route;
        for (size_t z = 0; z < description.zombies.size(); ++z) {
            GameObject* zombieObject =
                GameObject::Create("Zombie " + std::to_string(i + 1) + "." + std::to_string(z + 1));
            zombieObject->GetTransform().SetPosition(description.zombies[z]);
            // Zombies wait facing the stop, where the player will be standing.
            zombieObject->GetTransform().LookAt(description.position);
            // Switched off before the zombie component is added, so the component does not begin
            // to run while the level is still being built.
            zombieObject->SetActive(false);
            // An empty std::function would throw when called, hence the test. Without a zombie
            // component the object remains in the scene, but the stop does not list it.
            if (RouteZombie* zombie = parts.makeZombie ? parts.makeZombie(*zombieObject) : nullptr)
                stop->zombieNpcs.push_back(zombie);
        }
        // The driver's currentWaypointIndex refers to positions in this list, so the order of
        // adding is the order of the walk.
        route->playerWaypoints.push_back(stop);
        built.stops.push_back(stop);
    }

    route->stopDistanceToRotate = kStopDistanceToRotate;
    route->rotateSpeed = kRotateSpeed;
    route->playerNavMeshAgent = rig.agent;
    route->playerTransform = &rig.root->GetTransform();
    route->View = rig.view;
    route->playerLookScript = look;
    route->startUI = start;
    route->gameplayUI = gameplay;
    route->endlevelUI = end;
    route->uInavigationManager = panels;
    // Must stay after the loop over the stops: the placeholder gun takes its targets from the
    // zombies made there. With no makeGun the driver is left without a gun from here.
    if (parts.makeGun) route->SetActiveGun(parts.makeGun(rig.camera->GetGameObject()));
    return built;
}
