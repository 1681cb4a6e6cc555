#pragma once
// The build list of scenes (builder functions addressed by index and by name) and scene loading.
// LoadScene switches at the end of the current frame; LoadSceneAsync reports progress 0 .. 0.9 over a
// few frames, then switches, then reports done. Loading a scene unloads the active one: every object
// that was not marked DontDestroyOnLoad is destroyed, with its routines and scheduled calls. A load also
// resets the time scale to 1 and the physics step to 0.02 s.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;

using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

class SceneManager {
public:
    static void SetBuildList(std::vector<SceneEntry> scenes);
    static int AddToBuildList(std::string name, SceneBuilder build);
    static int SceneCountInBuildSettings();
    static int BuildIndexOf(std::string_view name);  // -1 if not in the list
    static const std::string& NameOf(int buildIndex);

    static Scene& GetActiveScene();
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Loads the first scene at once (before the first frame), e.g. at program start.
    static void LoadSceneImmediate(int buildIndex);
    // Frames an async load spends before switching (progress 0.3, 0.6, 0.9 at the default of 3).
    static void SetAsyncLoadFrames(int frames);

    // Raised after a scene is built: its objects have had their creation calls, not yet Start.
    static Event<Scene&> sceneLoaded;
    static Event<Scene&> sceneUnloaded;
};

void DontDestroyOnLoad(GameObject* root);

}  // namespace engine
