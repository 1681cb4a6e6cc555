/*
 * Fronts the scene state kept in World: the build list, the active scene and the load requests
 * live there, and only the two events are stored here. LoadScene and LoadSceneAsync check the
 * index and record a request without switching; LoadSceneImmediate switches inside the call. The
 * overloads taking a name look up its index and pass it to the index versions, so both forms share
 * one path.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

Event<Scene&> SceneManager::sceneLoaded;
Event<Scene&> SceneManager::sceneUnloaded;

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) {
    World::Get().buildList = std::move(scenes);
}

int SceneManager::AddToBuildList(std::string name, SceneBuilder build) {
    auto& list = World::Get().buildList;
    list.push_back({std::move(name), std::move(build)});
    return static_cast<int>(list.size()) - 1;
}

int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(World::Get().buildList.size());
}

// With duplicate names the first entry wins, so a later one can be reached only by its index.
int SceneManager::BuildIndexOf(std::string_view name) {
    const auto& list = World::Get().buildList;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

// An index out of range gives a static empty string, so the returned reference has something to
// refer to. A reference into the list lasts only until the list grows or is replaced.
const std::string& SceneManager::NameOf(int buildIndex) {
    static const std::string none;
    const auto& list = World::Get().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return none;
    return list[static_cast<size_t>(buildIndex)].name;
}

// Creates an empty scene with index -1 on demand, so callers get a scene even before the first
// load.
Scene& SceneManager::GetActiveScene() {
    World& w = World::Get();
    if (!w.activeScene) w.activeScene = w.NewScene(-1, "Untitled");
    return *w.activeScene;
}

namespace {
bool CheckIndex(int buildIndex) {
    if (buildIndex >= 0 && buildIndex < SceneManager::SceneCountInBuildSettings()) return true;
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded because it is not in the build list.");
    return false;
}
}  // namespace

// Only one index is kept: a second call before the switch overwrites the first.
void SceneManager::LoadScene(int buildIndex) {
    if (!CheckIndex(buildIndex)) return;
    World::Get().pendingLoad = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it is not in the build list.");
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    // Checked before anything is touched, so a bad index returns null and leaves an earlier async
    // request in progress.
    if (!CheckIndex(buildIndex)) return nullptr;
    World& w = World::Get();
    auto op = std::make_shared<AsyncOperation>();
    if (w.pendingAsync) w.pendingAsync->Complete();  // a newer request replaces an unfinished one
    w.pendingAsync = op;
    w.pendingAsyncIndex = buildIndex;
    // The count restarts, so the new load spends its full number of frames whatever the replaced
    // one had used.
    w.asyncFramesDone = 0;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it is not in the build list.");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

void SceneManager::LoadSceneImmediate(int buildIndex) {
    if (!CheckIndex(buildIndex)) return;
    World::Get().SwitchScene(buildIndex);
}

void SceneManager::SetAsyncLoadFrames(int frames) {
    World::Get().asyncLoadFrames = frames < 1 ? 1 : frames;
}

// The world's list can hold empty slots and destroyed objects, so both are ruled out before the
// scene and parent are read.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : World::Get().objects)
        if (go && !go->IsDestroyed() && go->GetScene() == this && !go->GetTransform().Parent())
            out.push_back(go);
    return out;
}

}  // namespace engine
