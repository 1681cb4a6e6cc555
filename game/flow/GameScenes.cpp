#include "game/flow/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/LoadingManager.h"
#include "engine/ui/Text.h"
#include "game/flow/SceneBackdrop.h"
#include "game/flow/SceneNameLabel.h"
#include "game/flow/ScreenRefreshRate.h"
#include "game/flow/StartScene.h"

const std::vector<std::string>& GameScenes::LevelNames() {
    static const std::vector<std::string> names{"Level1"};
    return names;
}

void GameScenes::Register() {
    Register(LevelNames());
}

void GameScenes::Register(const std::vector<std::string>& levelNames) {
    std::vector<engine::SceneEntry> scenes;
    scenes.reserve(levelNames.size() + 3);
    scenes.push_back({kStartSceneName, &BuildStartScene});
    scenes.push_back({kLoadingSceneName, &BuildLoadingScene});
    for (const std::string& name : levelNames) scenes.push_back({name, &BuildPlaceholderLevel});
    scenes.push_back({kClosingSceneName, nullptr});
    engine::SceneManager::SetBuildList(std::move(scenes));
}

void GameScenes::BuildStartScene(engine::Scene&) {
    engine::GameObject::Create("ScreenRefreshRate")->AddComponent<ScreenRefreshRate>();
    engine::GameObject::Create("StartScene")->AddComponent<StartScene>();
}

void GameScenes::BuildLoadingScene(engine::Scene&) {
    engine::GameObject* root = engine::GameObject::Create("LoadingManager");
    engine::GameObject* panel = engine::GameObject::Create("ConnectionLostPanel", &root->GetTransform());
    panel->SetActive(false);
    auto* manager = root->AddComponent<LoadingManager>();
    manager->connectionLostPanel = panel;
    auto* mirror = root->AddComponent<LabelMirror>();
    mirror->label = SceneBackdrop::Build("Loading ...");
    engine::Ref<LoadingManager> ref(manager);
    mirror->source = [ref] {
        return ref && !ref->progressText.empty() ? ref->progressText : std::string("Loading ...");
    };
}

void GameScenes::BuildPlaceholderLevel(engine::Scene& scene) {
    engine::GameObject::Create("LevelName")->AddComponent<SceneNameLabel>(scene.Name());
    SceneBackdrop::Build(scene.Name());
}
