/*
 * Turns level lists of several kinds into the engine's build list and builds the flow's own
 * scenes. Each Register overload makes scene entries from its input and ends in the one taking
 * SceneEntry, which alone sets the list. Registering only stores the builders, so whatever a
 * level's builder needs must be kept in its entry or come from the scene passed to it.
 */
#include "game/flow/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/core/PersistentCall.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/flow/ConnectionWatch.h"
#include "game/flow/EarlyTap.h"
#include "game/flow/EndDemo.h"
#include "game/flow/GameLevels.h"
#include "game/flow/GameUi.h"
#include "engine/ui/Canvas.h"
#include "game/flow/LoadingManager.h"
#include "game/flow/RouteLevelBuilder.h"
#include "game/flow/SceneBackdrop.h"
#include "game/flow/SceneNameLabel.h"
#include "game/flow/ScreenRefreshRate.h"
#include "game/flow/StartScene.h"

// Start, loading, the levels, the closing scene.
void GameScenes::Register(std::vector<engine::SceneEntry> levels) {
    std::vector<engine::SceneEntry> scenes;
    // The three extra places are the start, loading and closing scenes. The push order fixes the
    // build indices: six levels take 2 to 7, matching kFirstLevel and LastLevel(), and the closing
    // scene takes 8.
    scenes.reserve(levels.size() + 3);
    scenes.push_back({GameScenes::kStartSceneName, &GameScenes::BuildStartScene});
    scenes.push_back({GameScenes::kLoadingSceneName, &GameScenes::BuildLoadingScene});
    for (engine::SceneEntry& level : levels) scenes.push_back(std::move(level));
    scenes.push_back({GameScenes::kClosingSceneName, &GameScenes::BuildClosingScene});
    engine::SceneManager::SetBuildList(std::move(scenes));
}

const std::vector<std::string>& GameScenes::LevelNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const GameLevel& level : GameLevels::All()) out.push_back(level.name);
        return out;
    }();
    return names;
}

namespace {

// A stand-in for a level whose scene builder is not registered: one stop in the yard with two zombies.
LevelDescription PlaceholderRoute(const std::string& name) {
    // One stop with zombies is the least that passes LevelDescription::Problem(). The yaw is 0 at
    // the start and at the stop, and both zombies stand further along z (5 and 7) than the stop
    // (-3).
    LevelDescription level;
    level.name = name;
    level.playerStart = {0.0f, 0.0f, -10.0f};
    LevelStop stop;
    stop.position = {-4.0f, 0.0f, -3.0f};
    stop.zombies = {{-6.0f, 0.0f, 5.0f}, {-3.5f, 0.0f, 7.0f}};
    level.stops.push_back(stop);
    return level;
}

}  // namespace

void GameScenes::Register() {
    std::vector<LevelDescription> levels;
    for (const std::string& name : LevelNames()) levels.push_back(PlaceholderRoute(name));
    Register(levels);
}

void GameScenes::Register(const std::vector<LevelDescription>& levels) {
    std::vector<engine::SceneEntry> entries;
    // The builder captures the description by value because it outlives this call: Register()
    // passes a local vector that is gone once it returns.
    for (const LevelDescription& level : levels)
        entries.push_back({level.name, [level](engine::Scene&) { RouteLevelBuilder::Build(level); }});
    Register(std::move(entries));
}

void GameScenes::Register(const std::vector<std::string>& levelNames) {
    std::vector<engine::SceneEntry> entries;
    // One function serves all the names, since it reads the name from the scene it is given and
    // needs no captured data.
    for (const std::string& name : levelNames) entries.push_back({name, &BuildPlaceholderLevel});
    Register(std::move(entries));
}

void GameScenes::BuildStartScene(engine::Scene&) {
    engine::GameObject::Create("ScreenRefreshRate")->AddComponent<ScreenRefreshRate>();
    engine::GameObject::Create("StartScene")->AddComponent<StartScene>();
    engine::GameObject::Create("Early taps")->AddComponent<LoadingTapKeeper>();
}

void GameScenes::BuildLoadingScene(engine::Scene&) {
    engine::Text* progress = SceneBackdrop::Build("Loading ...");
    engine::GameObject* root = engine::GameObject::Create("LoadingManager");
    // The manager is made before the panel because the QUIT button needs it as the target of its
    // call, so the panel fields can only be filled in at the end. The text "QuitGame" must match
    // the name registered in RegisterGameFlow.
    auto* manager = root->AddComponent<LoadingManager>();
    root->AddComponent<LoadingTapKeeper>();
    root->AddComponent<ConnectionWatch>()->manager = manager;
    manager->progressText = progress;
    engine::Canvas* canvas = GameUi::Canvas("Connection canvas", 1);
    engine::CanvasGroup* panel = GameUi::Panel(&canvas->GetTransform(), "ConnectionLostPanel", true);
    GameUi::Label(&panel->GetTransform(), "Connection lost", 40.0f, {0.5f, 0.5f}, {0.0f, 70.0f});
    GameUi::Label(&panel->GetTransform(), "The levels play on; rewards and advertisements need the internet",
                  24.0f, {0.5f, 0.5f}, {0.0f, 15.0f});
    GameUi::Button(&panel->GetTransform(), "QUIT", {0.5f, 0.5f}, {0.0f, -60.0f},
                   engine::PersistentCall::Void(manager, "QuitGame"));
    manager->connectionLostPanel = &panel->GetGameObject();
    manager->connectionLostPanelCanvasGrp = panel;
}

void GameScenes::BuildPlaceholderLevel(engine::Scene& scene) {
    engine::GameObject::Create("LevelName")->AddComponent<SceneNameLabel>(scene.Name());
    SceneBackdrop::Build(scene.Name());
}

void GameScenes::BuildClosingScene(engine::Scene&) {
    SceneBackdrop::Build("Every level cleared");
    engine::Canvas* canvas = GameUi::Canvas("End canvas", 1);
    engine::CanvasGroup* group = GameUi::Panel(&canvas->GetTransform(), "End panel", false);
    group->GetGameObject().SetActive(true);  // shown by its fade alone
    auto* closing = engine::GameObject::Create("EndDemo")->AddComponent<EndDemo>();
    // The panel is active but still at alpha 0 here, so it stays unseen until the group's alpha is
    // raised.
    closing->endPanel = group;
    // Offsets are from the panel's centre: buttons 64 high at 0 and -90 leave a gap of 26. The
    // method names are plain text, so the compiler does not catch a misspelt one.
    const struct {
        const char* label;
        const char* method;
        float y;
    } buttons[] = {{"PLAY AGAIN", "Restart", 0.0f}, {"QUIT", "Quit", -90.0f}};
    for (const auto& b : buttons)
        GameUi::Button(&group->GetTransform(), b.label, {0.5f, 0.5f}, {0.0f, b.y},
                       engine::PersistentCall::Void(closing, b.method));
}
