#pragma once
// A loaded scene: its build index and name. The objects themselves live in the engine's world; a scene
// is what they belong to and what is unloaded together.

#include <string>
#include <vector>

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

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    friend struct World;
    int buildIndex_;
    std::string name_;
    int handle_;
    bool loaded_ = true;
};

}  // namespace engine
