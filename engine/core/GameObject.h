#pragma once
// A game object: a name, a layer, a tag, an active flag, one Transform and its components. Scenes own
// game objects; game objects own their components.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

namespace detail {
template <class T>
constexpr uint8_t PhaseMaskOf();
// The bare class name of T, as Object::TypeName gives it for an instance.
template <class T>
std::string TypeNameOf() {
    return DemangledTypeName(typeid(T).name());
}
}  // namespace detail

class GameObject final : public Object {
public:
    // Creates an object in the active scene (or inside the template or scene being built), under parent if
    // given. Its creation calls run when components are added, if it is active in the hierarchy.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
        Component::Cloner cloner = nullptr;
        if constexpr (std::is_copy_constructible_v<T>) {
            cloner = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        } else if (isTemplate_) {
            RefuseUncopyable(detail::TypeNameOf<T>());  // a template exists to be copied
            return nullptr;
        }
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        uint8_t mask = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) mask = detail::PhaseMaskOf<T>();
        Attach(std::move(owned), cloner, mask);
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    // Own object first, then each parent in turn.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // Own object first, then descendants in pre-order; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Transform& GetTransform() const { return *transform_; }

    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // The scene the object belongs to; null for objects kept in a template (Prefab).
    Scene* GetScene() const { return scene_; }
    bool IsTemplate() const { return isTemplate_; }
    bool IsDestroyed() const { return destroyed_; }

    // Calls the method of that name on every component that registered one (see Messages.h).
    // Returns whether any component had it.
    bool SendMessage(std::string_view name, const MessageArg& arg = {}) const;
    // The same, on this object and all its descendants.
    bool BroadcastMessage(std::string_view name, const MessageArg& arg = {}) const;

    // Finds an active object by name in the loaded scenes.
    static GameObject* Find(std::string_view name);

private:
    friend struct World;
    friend class Transform;
    friend class Prefab;
    GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c, Component::Cloner cloner, uint8_t phaseMask);
    void RefuseUncopyable(std::string typeName) const;

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    uint64_t sequence_ = 0;    // creation order
    int64_t worldIndex_ = -1;  // place in the world's object list
    // This object and its descendants in pre-order, as of Transform::HierarchyVersion() subtreeVersion_:
    // activating and deactivating a tree read it instead of walking the transforms.
    std::vector<GameObject*> subtree_;
    uint64_t subtreeVersion_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
};

namespace detail {
enum PhaseBits : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
// A class "uses" a per-frame call when it (or a base below Behaviour) declares it. If the override is not
// accessible here, assume it is used.
template <class T>
constexpr uint8_t PhaseMaskOf() {
    uint8_t mask = 0;
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) mask |= kUpdate;
    } else {
        mask |= kUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) mask |= kFixedUpdate;
    } else {
        mask |= kFixedUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) mask |= kLateUpdate;
    } else {
        mask |= kLateUpdate;
    }
    return mask;
}
}  // namespace detail

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        if (!includeInactive && !go.ActiveInHierarchy()) continue;
        if (auto* p = go.GetComponent<T>()) return p;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* p = GetComponent<T>()) return p;
    for (Transform* child : transform_->Children())
        if (auto* p = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    transform_->ForEachInHierarchy([&](Transform& t) {
        const GameObject& go = t.GetGameObject();
        if (!includeInactive && !go.ActiveInHierarchy()) return;
        for (const auto& c : go.Components())
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    });
    return out;
}

inline void Behaviour::RefreshRunnable() {
    runnable_ = started_ && enabled_ && GetGameObject().ActiveInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
