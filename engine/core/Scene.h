#pragma once
// A loaded scene: its build index and name. The objects themselves live in the engine's world; a scene
// is what they belong to and what is unloaded together.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

class Scene {
public:
    Scene(int buildIndex, std::string name, int handle)
        : buildIndex_(buildIndex), name_(std::move(name)), handle_(handle) {}

    int BuildIndex() const { return buildIndex_; }
    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    // Root objects of the scene in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;

    // A template owned by the scene: built now by `build` (which fills the root), kept outside the
    // hierarchy where no lifecycle call reaches it, and destroyed when the scene unloads. Keep the result
    // in a Ref and pass it to Instantiate.
    GameObject* AddPrefab(std::string name, const std::function<void(GameObject& root)>& build);

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    friend struct World;
    int buildIndex_;
    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::vector<Ref<GameObject>> prefabs_;
};

}  // namespace engine
