/*
 * Ties components to their object and keeps activity in step with the hierarchy. Attach takes
 * ownership of a component, registers it with the World and, on a live active object, runs Awake
 * and then the enable step. Those calls and message handlers are game code that may destroy the
 * object or its components, so the code holds Refs across them and checks again afterwards. The
 * Component methods at the end mostly forward to the owning object.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/Lifetime.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first, the transform last (others may read it while they are destroyed).
    while (components_.size() > 1) components_.pop_back();
    // Just the transform is left by now; popping from the back destroyed the others in reverse
    // order of adding.
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Get().NewObject(std::move(name), parent);
}

void GameObject::Attach(std::unique_ptr<Component> c, Component::Cloner cloner, uint8_t phaseMask) {
    World& w = World::Get();
    Component* raw = c.get();
    raw->owner_ = this;
    raw->cloner_ = cloner;
    raw->isBehaviour_ = dynamic_cast<Behaviour*>(raw) != nullptr;
    if (raw->isBehaviour_) static_cast<Behaviour*>(raw)->phaseMask_ = phaseMask;
    components_.push_back(std::move(c));
    w.RegisterComponent(*raw, phaseMask);
    // Templates, batched creation and inactive objects stop here: the component is owned and
    // registered but not awake.
    if (isTemplate_ || w.batchDepth > 0 || !activeInHierarchy_ || destroyed_) return;
    Ref<Component> ref(raw);
    // Set before the call, so IsAwake is already true inside Awake.
    raw->awake_ = true;
    {
        World::CallerScope scope(w, raw);
        raw->Awake();
    }
    // Awake may have destroyed this component or deactivated the object; in either case it must
    // not be enabled.
    if (ref && raw->isBehaviour_ && activeInHierarchy_) {
        auto* b = static_cast<Behaviour*>(raw);
        if (b->enabled_) w.EnableBehaviour(*b);
    }
}

void GameObject::RefuseUncopyable(std::string typeName) const {
    Debug::LogError("AddComponent: '" + typeName +
                    "' has no copy constructor, so it can't be part of the template '" + Name() +
                    "'; it was not added.");
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A template just records the flag, with no activation calls.
    if (isTemplate_) return;
    World& w = World::Get();
    Transform* parent = transform_->Parent();
    bool parentActive = parent ? parent->GetGameObject().activeInHierarchy_ : true;
    if (active) {
        // Under an inactive parent only activeSelf_ changes. With parent and child both off,
        // switching the child on leaves it inactive in the hierarchy.
        if (!parentActive || activeInHierarchy_) return;
        w.ActivateSubtree(*this, parentActive);
    } else if (activeInHierarchy_) {
        w.DeactivateSubtree(*this);
    }
}

void GameObject::SetLayer(int layer) {
    // A bad value such as 32 is logged and the old layer stays.
    if (layer < 0 || layer > 31) {
        Debug::LogError(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
}

bool GameObject::SendMessage(std::string_view name, const MessageArg& arg) const {
    bool handled = false;
    Ref<GameObject> self(const_cast<GameObject*>(this));
    // The size is read anew on each pass because a handler may add or remove components, and self
    // turns null if the object is destroyed.
    for (size_t i = 0; self && i < components_.size(); ++i)
        handled |= Messages::Dispatch(*components_[i], name, arg);
    return handled;
}

bool GameObject::BroadcastMessage(std::string_view name, const MessageArg& arg) const {
    bool handled = false;
    // The subtree is listed first, so handlers may reparent or destroy objects. Activity is
    // checked at each object's turn, so one deactivated by an earlier handler is skipped.
    std::vector<Ref<GameObject>> subtree;
    transform_->ForEachInHierarchy([&](Transform& t) { subtree.emplace_back(&t.GetGameObject()); });
    for (auto& ref : subtree)
        if (GameObject* go = ref.Get(); go && go->ActiveInHierarchy()) handled |= go->SendMessage(name, arg);
    return handled;
}

GameObject* GameObject::Find(std::string_view name) {
    // Scans all objects and returns the first match in list order; slots can be null, and inactive
    // objects are not found.
    for (GameObject* go : World::Get().objects)
        if (go && !go->destroyed_ && go->activeInHierarchy_ && go->Name() == name) return go;
    return nullptr;
}

// ---- Component -----------------------------------------------------------------------------------------

Component::Component(const Component& other) : Object(other) {}
Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

const std::string& Component::Name() const {
    // A component not yet attached, such as a fresh copy, has no owner and falls back on its own
    // name.
    return owner_ ? owner_->Name() : name_;
}

void Component::SetName(std::string name) {
    if (owner_)
        owner_->SetName(std::move(name));
    else
        name_ = std::move(name);
}

bool Component::CompareTag(std::string_view tag) const {
    return owner_->CompareTag(tag);
}

void Component::SendMessage(std::string_view name, const MessageArg& arg) const {
    owner_->SendMessage(name, arg);
}

}  // namespace engine
