#pragma once
// A template tree kept outside every scene: no lifecycle call reaches it. It is built once by a builder
// function (or loaded from content) and copied into scenes with Instantiate.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

class Prefab {
public:
    // Builds the tree: the builder fills the root (adds components and children).
    Prefab(std::string name, const std::function<void(GameObject& root)>& build);
    ~Prefab();
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    GameObject* Root() const { return root_.Get(); }
    operator GameObject*() const { return root_.Get(); }

private:
    Ref<GameObject> root_;
};

}  // namespace engine
