/*
 * Copies object trees, queues or carries out their destruction, and builds the template trees that
 * copies can be made from. The Instantiate overloads here end in CopyTree, which reserves a slot
 * for every source object and component, has CopyObject build each copy in its reserved slot, then
 * places the root and runs the configure callback. That order matters, because a Ref can only be
 * redirected to a slot that is already known. Prefab, Scene and ProgramPrefab share BuildTemplate,
 * and both prefab classes destroy their root when they are destroyed themselves.
 */
#include "engine/core/Lifetime.h"

#include "engine/core/Debug.h"
#include "engine/core/Prefab.h"
#include "engine/core/RefRemap.h"
#include "engine/core/World.h"

namespace engine {
// Copies one object (not its children) into reserved slots; components without a copy constructor are
// left out with an error.
GameObject* World::CopyObject(const GameObject& src, Transform* parent, detail::RefRemap& remap) {
    World& w = *this;
    // The adopted slot goes to the very next Object constructed, so nothing that constructs an
    // Object may come between this call and NewObject.
    detail::AdoptSlotForNextObject(remap.map.at(src.SlotIndex()));
    GameObject* copy = w.NewObject(src.Name(), nullptr);
    // NewObject made a transform with a fresh slot; the reserved one goes back unused unless we rebuild.
    // Rebuild the transform in its reserved slot so Refs to it are remapped.
    const Transform& srcT = src.GetTransform();
    {
        uint32_t reserved = remap.map.at(srcT.SlotIndex());
        // Destroys the transform NewObject made; transform_ dangles from here until it is set
        // again below.
        copy->components_.clear();
        detail::AdoptSlotForNextObject(reserved);
        auto t = std::make_unique<Transform>(srcT);
        t->owner_ = copy;
        copy->transform_ = t.get();
        copy->components_.push_back(std::move(t));
    }
    copy->transform_->AttachTo(parent);
    copy->tag_ = src.Tag();
    copy->layer_ = src.Layer();
    copy->activeSelf_ = src.ActiveSelf();

    const auto& comps = src.Components();
    // Starts at 1 because index 0 is the transform, which was rebuilt above.
    for (size_t i = 1; i < comps.size(); ++i) {
        const Component& c = *comps[i];
        uint32_t reserved = remap.map.at(c.SlotIndex());
        if (!c.cloner_) {
            // No object will be constructed in this slot, so it goes back to the free list instead
            // of staying reserved.
            detail::ReleaseSlot(reserved);
            Debug::LogError("'" + c.ToString() + "' can't be copied and was left out of the copy.");
            continue;
        }
        detail::AdoptSlotForNextObject(reserved);
        std::unique_ptr<Component> cc = c.cloner_(c);
        Component* raw = cc.get();
        raw->owner_ = copy;
        raw->cloner_ = c.cloner_;
        raw->isBehaviour_ = c.isBehaviour_;
        // AddComponent works the mask out from the static type, which isn't known here, so the
        // source's mask is carried over.
        uint8_t mask = 0;
        if (raw->isBehaviour_) mask = static_cast<const Behaviour&>(c).phaseMask_;
        copy->components_.push_back(std::move(cc));
        w.RegisterComponent(*raw, mask);
    }
    return copy;
}

GameObject* World::CopyTree(const GameObject* original, Transform* parent, bool keepWorldPose,
                            const Vector3* position, const Quaternion* rotation,
                            const std::function<void(GameObject&)>* configure) {
    if (!original) {
        Debug::LogError("The object you want to instantiate is null." + CallerSuffix());
        return nullptr;
    }
    World& w = *this;
    // Reserve a slot for every object and component of the copy, so Refs can be redirected while copying.
    detail::RefRemap remap;
    // Parents must come before their children in this list: the copy loop looks up each parent's
    // copy with at(), which throws if it isn't there yet.
    std::vector<const GameObject*> sources;
    const_cast<GameObject*>(original)->GetTransform().ForEachInHierarchy([&](Transform& t) {
        const GameObject& go = t.GetGameObject();
        sources.push_back(&go);
        remap.map[go.SlotIndex()] = detail::AllocateSlot();
        // The transform is one of the components, so an object with a transform and two other
        // components reserves four slots, one of them for the object itself.
        for (const auto& c : go.Components()) remap.map[c->SlotIndex()] = detail::AllocateSlot();
    });

    // Stays raised until EndBatch, so that placement and the configure callback come before the
    // copy's creation calls.
    ++w.batchDepth;
    GameObject* root = nullptr;
    {
        detail::RemapScope scope(remap);
        std::unordered_map<const GameObject*, GameObject*> copies;
        for (const GameObject* src : sources) {
            Transform* srcParent = src->GetTransform().Parent();
            // The original's own parent isn't part of the copied tree, so the root is built
            // without a parent and attached further down.
            Transform* copyParent =
                src == original ? nullptr : &copies.at(&srcParent->GetGameObject())->GetTransform();
            GameObject* copy = CopyObject(*src, copyParent, remap);
            copies[src] = copy;
            if (!root) root = copy;
        }
    }
    // Place the root.
    Transform& t = root->GetTransform();
    // The parent is set first because the pose is a world pose; attaching afterwards with false
    // would turn it into a local one. A caller that passes position must pass rotation too.
    if (position) {
        if (parent) t.SetParent(parent, false);
        t.SetPositionAndRotation(*position, *rotation);
    } else if (parent) {
        t.SetParent(parent, false);
        if (keepWorldPose)
            t.SetPositionAndRotation(original->GetTransform().Position(),
                                     original->GetTransform().Rotation());
    } else {
        // Without a parent, local and world pose are the same, so the original's world pose is
        // used. An original at local x 2 under an unrotated, unscaled parent at x 10 gives a copy
        // at x 12.
        t.SetLocalPosition(original->GetTransform().Position());
        t.SetLocalRotation(original->GetTransform().Rotation());
    }
    if (!root->isTemplate_) {
        if (!parent) root->scene_ = w.activeScene;
        w.MoveToScene(*root, root->scene_);
        // A parentless root counts as having an active parent.
        w.UpdateHierarchyFlags(*root, parent ? parent->GetGameObject().ActiveInHierarchy() : true);
    }
    if (configure && *configure) {
        // The Ref notices if the callback destroys the root, where a raw pointer would dangle and
        // be returned to the caller.
        const Ref<GameObject> alive(root);
        (*configure)(*root);
        if (!alive) root = nullptr;  // the callback destroyed it at once
    }
    w.EndBatch();
    return root;
}

GameObject* Instantiate(const GameObject* original) {
    return World::Get().CopyTree(original, nullptr, false, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return World::Get().CopyTree(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return World::Get().CopyTree(original, parent, false, &position, &rotation);
}

GameObject* Instantiate(const GameObject* original, Transform* parent,
                        const InstantiateConfigure& configure) {
    return World::Get().CopyTree(original, parent, false, nullptr, nullptr, &configure);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent, const InstantiateConfigure& configure) {
    return World::Get().CopyTree(original, parent, false, &position, &rotation, &configure);
}

// Null is ignored. A component is checked through its owner, so parts of a template are refused as
// well. A delay of zero or less goes straight to the queue.
void Destroy(Object* target, float delay) {
    if (!target) return;
    World& w = World::Get();
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(target)) go = &c->GetGameObject();
    }
    if (go && go->IsTemplate()) {
        Debug::LogError("Destroying a template is not permitted; destroy its Prefab instead.");
        return;
    }
    if (delay > 0.0f) {
        // At game time 12 a delay of 1.5 is due at 13.5. The rising sequence number tells entries
        // with equal times apart, and the Ref copes with a target that is destroyed earlier by
        // other means.
        w.delayedDestroys.push({w.gameTime + delay, ++w.destroySeq, Ref<Object>(target)});
        return;
    }
    w.destroyQueue.emplace_back(target);
}

void DestroyImmediate(Object* target) {
    if (!target) return;
    World& w = World::Get();
    if (auto* go = dynamic_cast<GameObject*>(target))
        w.DestroyNow(*go);
    else if (auto* c = dynamic_cast<Component*>(target))
        w.DestroyComponentNow(*c);
    w.CompactLists();
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsTemplate()) return;
    World& w = World::Get();
    if (!w.persistentScene) w.persistentScene = w.NewScene(-1, "DontDestroyOnLoad");
    // Moves the whole tree, so calling this on a child keeps its root and siblings too.
    GameObject& root = object->GetTransform().Root().GetGameObject();
    w.MoveToScene(root, w.persistentScene);
}

namespace detail {
// This is the world's own list, not a copy; readers must skip null and destroyed entries, as the
// Find templates do.
const std::vector<GameObject*>& LiveObjects() {
    return World::Get().objects;
}
}  // namespace detail

// ---- Prefab --------------------------------------------------------------------------------------------

GameObject* World::BuildTemplate(std::string name, const std::function<void(GameObject&)>& build) {
    ++buildingTemplate;
    // Saved and restored rather than reset to false, so a template built inside another one's
    // build function doesn't switch the outer one back to normal ids.
    const bool previous = detail::TemplateIds();
    detail::SetTemplateIds(true);
    GameObject* root = NewObject(std::move(name), nullptr);
    const Ref<GameObject> alive(root);
    try {
        if (build) build(*root);
    } catch (const std::exception& e) {
        // A build that throws a std::exception is logged and leaves a partial template, which is
        // still returned.
        Debug::LogError("Template '" + root->Name() + "' failed to build: " + e.what());
    }
    detail::SetTemplateIds(previous);
    --buildingTemplate;
    // Null if the build function destroyed its own root.
    return alive.Get();
}

Prefab::Prefab(std::string name, const std::function<void(GameObject& root)>& build)
    : root_(World::Get().BuildTemplate(std::move(name), build)) {}

Prefab::~Prefab() {
    if (GameObject* root = root_.Get()) World::Get().DestroyNow(*root);
}

GameObject* Scene::AddPrefab(std::string name, const std::function<void(GameObject& root)>& build) {
    GameObject* root = World::Get().BuildTemplate(std::move(name), build);
    if (root) prefabs_.emplace_back(root);
    return root;
}

namespace {
// Never destroyed: program templates may be globals that outlive every other static.
std::vector<ProgramPrefab*>& ProgramPrefabs() {
    static auto* list = new std::vector<ProgramPrefab*>();
    return *list;
}
}  // namespace

ProgramPrefab::ProgramPrefab(std::string name, std::function<void(GameObject& root)> build)
    : name_(std::move(name)), build_(std::move(build)) {
    ProgramPrefabs().push_back(this);
}

ProgramPrefab::~ProgramPrefab() {
    std::erase(ProgramPrefabs(), this);
    if (GameObject* root = root_.Get()) World::Get().DestroyNow(*root);
}

// Builds on first use and caches the root. Before the world is initialized it returns null and
// caches nothing, so a later call tries again; a root that has been destroyed is rebuilt the same
// way.
GameObject* ProgramPrefab::Root() const {
    GameObject* root = root_.Get();
    if (!root && World::Get().initialized) {
        root = World::Get().BuildTemplate(name_, build_);
        root_ = root;
    }
    return root;
}

void ProgramPrefab::BuildAll() {
    // The list must not change during this loop, so a build function may not construct or destroy
    // a ProgramPrefab.
    for (ProgramPrefab* p : ProgramPrefabs()) p->Root();
}

}  // namespace engine
