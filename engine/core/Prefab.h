#pragma once
// Templates: trees kept outside every scene, where no lifecycle call reaches them, copied into scenes with
// Instantiate. Each has an owner that states how long it lives:
//  - Scene::AddPrefab: owned by a scene, destroyed when that scene unloads (the usual case: a level's
//    zombie, built in the level's builder);
//  - ProgramPrefab: for the whole program (a global or static); its builder runs again after every
//    Engine::Initialize, so the template is there in each fresh engine;
//  - Prefab: owned by the C++ object, destroyed with it (tools and tests). A Prefab that is a local of a
//    scene builder is gone when the builder returns: use Scene::AddPrefab there.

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

class ProgramPrefab {
public:
    ProgramPrefab(std::string name, std::function<void(GameObject& root)> build);
    ~ProgramPrefab();
    ProgramPrefab(const ProgramPrefab&) = delete;
    ProgramPrefab& operator=(const ProgramPrefab&) = delete;

    // The tree of the current engine, built on first use if the engine started after this was made.
    GameObject* Root() const;
    operator GameObject*() const { return Root(); }

    // Builds every program template for a fresh engine (Engine::Initialize calls it).
    static void BuildAll();

private:
    std::string name_;
    std::function<void(GameObject& root)> build_;
    mutable Ref<GameObject> root_;
};

}  // namespace engine
