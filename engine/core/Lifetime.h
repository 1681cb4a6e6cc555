#pragma once
// Creating and destroying objects.
//
// Instantiate deep-copies an object tree (a live object or a Prefab's root): every component with its
// settings; every Ref that points inside the copied tree is redirected to the copy, and Refs outside
// it keep their targets. The copy keeps the original's active flags; if it is active in the hierarchy,
// its creation calls (Awake, OnEnable) run before Instantiate returns. Start comes before its first frame.
//
// The copy rule: settings are copied by each component's copy constructor; run-time listeners of every
// event (Event, ActionList) are not copied, scene-bound calls (PersistentCall) are, remapped like Refs;
// raw pointers are copied as they are, so a setting that must follow the copy is a Ref. A class without a
// copy constructor can't be added to a template; on a live object it is left out of a copy (logged).
// Instantiate(null) logs one error naming the component whose call asked for it and returns null.
//
// Destroy takes effect at the end of the frame (or after delay seconds of game time); until then the
// object still exists and still gets calls. DestroyImmediate removes it at once.

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Keeps the original's world pose; no parent.
GameObject* Instantiate(const GameObject* original);
// Under parent; keeps the original's local pose (or its world pose with worldPositionStays).
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
// At a world pose, optionally under a parent.
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Runs on the finished copy before its creation calls, so settings are in place for Awake and OnEnable:
//   Instantiate(zombieTemplate, hordeRoot, [&](GameObject& z) { z.GetComponent<Zombie>()->health = 50; });
using InstantiateConfigure = std::function<void(GameObject& copy)>;
GameObject* Instantiate(const GameObject* original, Transform* parent, const InstantiateConfigure& configure);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent, const InstantiateConfigure& configure);
// Any callable (a lambda converts to both bool and std::function, so this picks the configure overload).
template <class F>
requires(std::is_invocable_v<F&, GameObject&> &&
         !std::is_same_v<std::remove_cvref_t<F>, InstantiateConfigure>)
    GameObject* Instantiate(const GameObject* original, Transform* parent, F&& configure) {
    return Instantiate(original, parent, InstantiateConfigure(std::forward<F>(configure)));
}

// The copy's counterpart of `original`. Only copyable components can be the handle of a copy.
template <class T>
requires(std::is_base_of_v<Component, T>&& std::is_copy_constructible_v<T>) T* Instantiate(
    const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);

void Destroy(Object* target, float delay = 0.0f);
void DestroyImmediate(Object* target);
inline void Destroy(const Ref<GameObject>& target, float delay = 0.0f) {
    Destroy(target.Get(), delay);
}

// The first component of that type on an object active in the hierarchy, in all loaded scenes (the
// surviving ones included), in creation order. Null if none.
template <class T>
T* FindFirstObjectByType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsByType(bool includeInactive = false);

namespace detail {
// Every live scene object in creation order (templates excluded).
const std::vector<GameObject*>& LiveObjects();
}  // namespace detail

template <class T>
T* FindFirstObjectByType(bool includeInactive) {
    for (GameObject* go : detail::LiveObjects()) {
        if (!go || go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsByType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : detail::LiveObjects()) {
        if (!go || go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
        for (const auto& c : go->Components())
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    }
    return out;
}

template <class T>
requires(std::is_base_of_v<Component, T>&& std::is_copy_constructible_v<T>) T* Instantiate(
    const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!original) {
        Instantiate(static_cast<const GameObject*>(nullptr));  // logs the missing template
        return nullptr;
    }
    const GameObject& src = original->GetGameObject();
    GameObject* copy = Instantiate(&src, position, rotation, parent);
    if (!copy) return nullptr;
    // The copy's component at the same index.
    const auto& from = src.Components();
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == original) return static_cast<T*>(copy->Components()[i].get());
    return nullptr;
}

}  // namespace engine
