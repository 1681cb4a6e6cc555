#pragma once
// Components are the parts of a game object: a transform, colliders, renderers and the behaviours
// that hold game logic. The object owns them; everything else refers to them through Ref<T>.

#include <memory>
#include <vector>

#include "engine/core/Messages.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;

    // A component shares its object's name.
    const std::string& Name() const override;
    void SetName(std::string name) override;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    bool CompareTag(std::string_view tag) const;
    void SendMessage(std::string_view name, const MessageArg& arg = {}) const;

    // Lifecycle calls, made by the engine (see engine/core/README.md for the frame order). Overrides of
    // the per-frame calls should be public so the engine can tell which classes use them.
    virtual void Awake() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Contact calls, made by the physics module after a step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Made by the character controller during Move, per collider touched.
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

    bool IsAwake() const { return awake_; }

private:
    friend class GameObject;
    friend struct World;
    friend class Behaviour;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    bool awake_ = false;
    bool destroyed_ = false;
    bool isBehaviour_ = false;
};

}  // namespace engine
