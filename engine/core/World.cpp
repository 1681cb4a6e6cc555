/*
 * Runs the game world: creates and destroys objects, keeps their active flags and lifecycle calls
 * in step, switches scenes and drives the frame. RunFrame fixes the order: system callbacks, Start
 * calls, fixed steps, Update, routines, LateUpdate, then queued destroys, a pending scene switch,
 * compaction and rendering. Scene objects and behaviours sit in plain vectors and record their own
 * index there; removal nulls the entry so running loops keep their place, and CompactLists closes
 * the gaps later. A change of activity first writes the flags of the subtree, then makes the calls
 * from a list. While batchDepth is above zero the creation calls wait for the outermost EndBatch.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Assert.h"

#include "engine/core/Debug.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"
#include "engine/core/RefRemap.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {
namespace {
// These values index both ListOf and Behaviour::listIndex_, and several loops run over 0 to 3, so
// a new phase needs its own slot, a case in ListOf and wider loops.
constexpr int kFixedList = 0, kUpdateList = 1, kLateList = 2, kStartList = 3;

std::vector<Behaviour*>& ListOf(World& w, int which) {
    switch (which) {
        case kFixedList:
            return w.fixedList;
        case kUpdateList:
            return w.updateList;
        case kLateList:
            return w.lateList;
        default:
            return w.startPending;
    }
}

// Fills a vector owned by the caller, unlike SubtreeOf, whose cached list can be rebuilt when a
// handler changes the hierarchy. DestroyNow needs a list that stays put while it makes calls.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    root.GetTransform().ForEachInHierarchy([&](Transform& t) { out.push_back(&t.GetGameObject()); });
}
}  // namespace

World& World::Get() {
    static World world;
    return world;
}

std::string World::CallerSuffix() const {
    return caller ? " (called from '" + caller->ToString() + "')" : std::string();
}

// ---- objects -------------------------------------------------------------------------------------------

GameObject* World::NewObject(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    auto transform = std::make_unique<Transform>();
    // The owner link has to be in place before the flags are computed, since UpdateHierarchyFlags
    // reaches objects through their transforms. components_ owns the transform; transform_ is only
    // a shortcut to it.
    transform->owner_ = go;
    go->transform_ = transform.get();
    go->components_.push_back(std::move(transform));
    // A new object is a template if a template builder is running or its parent is one, so nothing
    // inside a template tree ends up among the scene objects.
    go->isTemplate_ = buildingTemplate > 0 || (parent && parent->GetGameObject().isTemplate_);
    // A child takes its parent's scene, even if that is not the active one. A parentless template
    // belongs to no scene.
    go->scene_ = parent ? parent->GetGameObject().scene_ : (go->isTemplate_ ? nullptr : activeScene);
    Register(*go);
    if (parent) go->transform_->AttachTo(parent);
    // A root has no parent to ask, so it counts as having an active one unless it is a template.
    UpdateHierarchyFlags(*go, parent ? parent->GetGameObject().activeInHierarchy_ : !go->isTemplate_);
    // Only objects created during a batch are remembered here; EndBatch makes their Awake and
    // OnEnable calls. Outside a batch this method makes no such calls itself.
    if (batchDepth > 0 && !go->isTemplate_) batchRoots.emplace_back(go);
    return go;
}

void World::Register(GameObject& go) {
    go.sequence_ = nextSequence++;
    // Templates get a sequence number but no worldIndex_ from here, which is why DestroyNow
    // removes them by searching the vector.
    if (go.isTemplate_) {
        templates.push_back(&go);
        return;
    }
    go.worldIndex_ = static_cast<int64_t>(objects.size());
    objects.push_back(&go);
}

void World::UnlinkFromPhases(Behaviour& b) {
    for (int which = 0; which < 4; ++which) {
        // A negative index means the behaviour is not in that list, so unlinking twice does no
        // harm.
        const int32_t index = b.listIndex_[which];
        if (index < 0) continue;
        auto& list = ListOf(*this, which);
        DEADSTOP_ASSERT(static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == &b);
        // Nulling instead of erasing leaves the positions of the other entries unchanged, so their
        // recorded indices and a loop now walking the list stay right.
        list[static_cast<size_t>(index)] = nullptr;
        b.listIndex_[which] = -1;
        listsNeedCompaction = true;
    }
}

void World::RegisterComponent(Component& c, uint8_t phaseMask) {
    // Behaviours on templates never enter a phase list, so they get no Start or per-frame calls.
    if (!c.isBehaviour_ || c.owner_->isTemplate_) return;
    auto& b = static_cast<Behaviour&>(c);
    auto add = [&](int which) {
        auto& list = ListOf(*this, which);
        b.listIndex_[which] = static_cast<int32_t>(list.size());
        list.push_back(&b);
    };
    if (phaseMask & detail::kFixedUpdate) add(kFixedList);
    if (phaseMask & detail::kUpdate) add(kUpdateList);
    if (phaseMask & detail::kLateUpdate) add(kLateList);
    // Every behaviour waits for Start whatever its phase mask; RunStarts takes it out again once
    // it is awake, enabled and on an active object.
    add(kStartList);
}

// Recursive form that makes no lifecycle calls. The object's own flag is written before the
// recursion because the children take it as their parentActive, and one inactive ancestor turns
// off everything below it.
void World::UpdateHierarchyFlags(GameObject& go, bool parentActive) {
    go.activeInHierarchy_ = parentActive && go.activeSelf_ && !go.isTemplate_;
    for (auto& c : go.components_)
        if (c->isBehaviour_) static_cast<Behaviour*>(c.get())->RefreshRunnable();
    for (Transform* child : go.transform_->children_)
        UpdateHierarchyFlags(child->GetGameObject(), go.activeInHierarchy_);
}

const std::vector<GameObject*>& World::SubtreeOf(GameObject& root) {
    // The list is cached on the root and rebuilt only when the global hierarchy version has moved.
    // The reference returned is to that cache, so a later call for the same root may refill it.
    if (root.subtreeVersion_ != Transform::HierarchyVersion()) {
        root.subtree_.clear();
        root.transform_->ForEachInHierarchy([&](Transform& t) { root.subtree_.push_back(t.owner_); });
        root.subtreeVersion_ = Transform::HierarchyVersion();
    }
    return root.subtree_;
}

void World::UpdateHierarchyFlags(GameObject& root, bool parentActive, std::vector<Listed>& listed,
                                 bool deactivating) {
    // In pre-order each object's flag is set before its children read it. The behaviours' run flags of the
    // objects whose state changes are refreshed by the caller as it makes their calls (AwakenAll, the
    // disabling loop), before any frame phase runs again.
    const std::vector<GameObject*>& subtree = SubtreeOf(root);
    // Written through a local pointer (kept in a register) and trimmed at the end.
    const size_t first = listed.size();
    // Reserves room for the whole subtree, then cuts back to what was written. Deactivating 5
    // objects of which 2 were already inactive makes room for 5, writes 3 and trims to 3.
    listed.resize(first + subtree.size());
    Listed* out = listed.data() + first;
    for (GameObject* go : subtree) {
        const bool above = go == &root ? parentActive : go->transform_->parent_->owner_->activeInHierarchy_;
        // Must come before the flag is overwritten below: when deactivating, the old value decides
        // whether the object is listed, so objects that were already inactive get no second round
        // of calls.
        if (!deactivating || go->activeInHierarchy_) *out++ = {go, go->SlotIndex(), go->SlotGeneration()};
        go->activeInHierarchy_ = above && go->activeSelf_ && !go->isTemplate_;
    }
    listed.resize(static_cast<size_t>(out - listed.data()));
}

namespace {
// Whether the target is gone, asked only once something was destroyed since `released` was read: until
// then every pointer taken before is still good.
template <class Target>
bool Gone(uint64_t released, const Target& target) {
    return detail::g_objects.released != released && !target;
}
}  // namespace

void World::AwakenAll(const std::vector<Listed>& listed) {
    // Only a call can change what the loops rely on, so the checks follow the calls.
    const uint64_t released = detail::g_objects.released;
    for (const Listed& entry : listed) {
        if (Gone(released, entry)) continue;
        GameObject& go = *entry.go;
        // An earlier call in this pass may have hidden or destroyed this object, so its state is
        // read again here rather than trusted from the time of listing.
        if (!go.activeInHierarchy_ || go.destroyed_) continue;
        // The size is read anew on each pass, so components added by an Awake or OnEnable on this
        // object are reached by the same loop.
        for (size_t i = 0; i < go.components_.size(); ++i) {
            Component* c = go.components_[i].get();
            Behaviour* b = nullptr;
            if (c->isBehaviour_) {
                b = static_cast<Behaviour*>(c);
                b->RefreshRunnable();
            }
            if (c->destroyed_) continue;
            // Awake and enabled already (a re-activation's transforms and disabled behaviours): nothing to
            // call.
            if (c->awake_ && (!b || !b->enabled_ || b->enableCalled_)) continue;
            if (!c->awake_) {
                // Awake may destroy its own component, after which c would dangle; the Ref, taken
                // beforehand, can still tell.
                const Ref<Component> cref(c);
                // Set before the call so that a nested activation of the same object from inside
                // Awake does not call Awake a second time.
                c->awake_ = true;
                {
                    CallerScope scope(*this, c);
                    c->Awake();
                }
                if (Gone(released, entry)) break;
                if (Gone(released, cref) || !go.activeInHierarchy_) {
                    // The component destroyed itself: the ones after it still get their run flags.
                    if (go.activeInHierarchy_ && !go.destroyed_)
                        for (size_t k = i + 1; k < go.components_.size(); ++k)
                            if (go.components_[k]->isBehaviour_)
                                static_cast<Behaviour*>(go.components_[k].get())->RefreshRunnable();
                    // If Awake hid the object, the later components keep awake_ false and get
                    // their Awake when the object is next activated.
                    break;
                }
                // Transforms and disabled behaviours are done after Awake; a disabled behaviour
                // gets Awake but no OnEnable.
                if (!b || !b->enabled_) continue;
            }
            // b is not null here: a transform has left the loop body by one of the two continues
            // above. If Awake already led to OnEnable, enableCalled_ makes this a no-op.
            EnableBehaviour(*b);
            // Hidden or destroyed meanwhile: its deactivation refreshed the run flags.
            if (Gone(released, entry) || !go.activeInHierarchy_ || go.destroyed_) break;
        }
    }
}

namespace {
// Borrows the scratch list of the next nesting depth for the lifetime of the scope.
class Scratch {
public:
    explicit Scratch(World& w) : w_(w) {
        // At depth 0 the first use adds list 0; an activation nested inside it finds one list at
        // depth 1 and adds another. Later walks to the same depth reuse them.
        if (static_cast<int>(w.subtreeScratch.size()) <= w.subtreeDepth) w.subtreeScratch.emplace_back();
        list_ = &w.subtreeScratch[static_cast<size_t>(w.subtreeDepth++)];
        list_->clear();
    }
    ~Scratch() {
        // Clearing keeps the capacity, so the next walk at this depth can fill the list without
        // allocating.
        list_->clear();
        --w_.subtreeDepth;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<World::Listed>& List() { return *list_; }

private:
    World& w_;
    std::vector<World::Listed>* list_;
};
}  // namespace

void World::ActivateSubtree(GameObject& root, bool parentActive) {
    // During assembly only the flags are kept current; calling Awake now would let a component see
    // a half-built scene or copy.
    if (batchDepth > 0) {
        UpdateHierarchyFlags(root, parentActive);  // the batch's end makes the calls
        return;
    }
    Scratch scratch(*this);
    UpdateHierarchyFlags(root, parentActive, scratch.List(), false);
    AwakenAll(scratch.List());
}

void World::DeactivateSubtree(GameObject& root) {
    // Flags first (inside OnDisable the object already reads as inactive), then the calls.
    Scratch scratch(*this);
    // Another name for the scratch list that UpdateHierarchyFlags fills just below, so it is empty
    // until that call.
    const std::vector<Listed>& listed = scratch.List();
    Transform* parent = root.transform_->parent_;
    // The flags are computed from activeSelf_ and the parent link, so the caller must have changed
    // those before calling this method.
    UpdateHierarchyFlags(root, parent ? parent->GetGameObject().activeInHierarchy_ : !root.isTemplate_,
                         scratch.List(), true);
    const uint64_t released = detail::g_objects.released;
    for (const Listed& entry : listed) {
        if (Gone(released, entry)) continue;
        GameObject* go = entry.go;
        // An OnDisable made earlier in this loop may have activated this object again; its
        // behaviours must then stay enabled.
        if (go->activeInHierarchy_) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (!c->isBehaviour_) continue;
            auto* b = static_cast<Behaviour*>(c);
            b->RefreshRunnable();
            // Nothing scheduled and not enabled: nothing to stop or call (and so nothing could destroy it).
            if (b->scheduled_ == 0 && !b->enableCalled_) continue;
            // Deactivating the object ends its routines.
            if (b->scheduled_ != 0) RoutineScheduler::Get().StopAll(*b, true, true);
            // Clears enableCalled_ before calling OnDisable, so a nested deactivation from inside
            // the handler cannot call it twice.
            DisableBehaviour(*b);
            if (Gone(released, entry)) break;
        }
    }
}

void World::DestroyNow(GameObject& root) {
    // A handler that destroys the same root, or any object marked below, returns here instead of
    // starting a second teardown.
    if (root.destroyed_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // The whole subtree is marked before the first handler runs, so every handler sees all of it
    // as already going away.
    for (GameObject* go : subtree) go->destroyed_ = true;

    // OnDisable for what was enabled, routines end, then OnDestroy for what was awake.
    for (GameObject* go : subtree)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (!c->isBehaviour_) continue;
            auto* b = static_cast<Behaviour*>(c);
            // Routines end before OnDisable, and the whole tree finishes this loop before the
            // first OnDestroy, so an OnDestroy handler finds no enabled behaviour left among the
            // collected objects.
            RoutineScheduler::Get().StopAll(*b, true, true);
            DisableBehaviour(*b);
        }
    for (GameObject* go : subtree)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            // OnDestroy is paired with Awake: a component that never woke gets neither call. The
            // destroyed_ mark goes up first, so the call is made once.
            if (c->awake_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
        }
    // Handlers may have added children meanwhile; take them along.
    subtree.clear();
    CollectSubtree(root, subtree);

    if (Transform* parent = root.transform_->parent_) {
        auto& siblings = parent->children_;
        // The parent outlives this subtree, so its child list must drop the pointer before the
        // transform is freed.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root.transform_), siblings.end());
        parent->MarkDirty();
        root.transform_->parent_ = nullptr;
    }
    Transform::HierarchyChanged();
    // Pre-order walked backwards deletes children before their parents. For root, a, a1, b the
    // order is b, a1, a, root.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        for (auto& c : go->components_) {
            if (!c->isBehaviour_) continue;
            auto* b = static_cast<Behaviour*>(c.get());
            UnlinkFromPhases(*b);
        }
        if (go->isTemplate_) {
            std::erase(templates, go);
        } else if (go->worldIndex_ >= 0) {
            DEADSTOP_ASSERT(static_cast<size_t>(go->worldIndex_) < objects.size() &&
                            objects[static_cast<size_t>(go->worldIndex_)] == go);
            // As with the phase lists, the entry is nulled so the worldIndex_ of every other
            // object stays valid until CompactLists.
            objects[static_cast<size_t>(go->worldIndex_)] = nullptr;
            listsNeedCompaction = true;
        }
        go->transform_->children_.clear();
        go->transform_->parent_ = nullptr;
        // Frees the components too, the transform included, because components_ owns them; no
        // phase list may still point at a behaviour by now.
        delete go;
    }
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    // Each object relies on its transform_ for hierarchy, flags and teardown, so the transform can
    // only go together with the object.
    if (dynamic_cast<Transform*>(&c)) {
        Debug::LogError("Can't destroy Transform component of '" + c.Name() +
                        "'. Destroy the game object instead.");
        return;
    }
    GameObject* owner = c.owner_;
    if (c.isBehaviour_) {
        auto& b = static_cast<Behaviour&>(c);
        RoutineScheduler::Get().StopAll(b, true, true);
        DisableBehaviour(b);
    }
    // Set before OnDestroy, so a handler that destroys its own component again returns at the top.
    c.destroyed_ = true;
    if (c.awake_) c.OnDestroy();
    if (c.isBehaviour_) {
        UnlinkFromPhases(static_cast<Behaviour&>(c));
    }
    auto& list = owner->components_;
    // Erasing the owning pointer frees the component, so c must not be touched after this. Later
    // components move down one place.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }),
               list.end());
}

void World::MoveToScene(GameObject& root, Scene* scene) {
    root.transform_->ForEachInHierarchy([&](Transform& t) { t.GetGameObject().scene_ = scene; });
}

void World::EndBatch() {
    // Only the outermost batch makes calls. If a scene build raises the depth to 1 and a copy
    // inside it to 2, the copy's end brings it back to 1 and returns here.
    if (--batchDepth > 0) return;
    std::vector<Ref<GameObject>> pending;
    // Emptied before any call, so a batch opened from inside an Awake collects its own objects and
    // does not repeat these.
    pending.swap(batchRoots);
    Scratch scratch(*this);
    for (const auto& ref : pending)
        if (GameObject* go = ref.Get()) scratch.List().push_back({go, go->SlotIndex(), go->SlotGeneration()});
    AwakenAll(scratch.List());
}

// ---- scenes --------------------------------------------------------------------------------------------

Scene* World::NewScene(int buildIndex, const std::string& name) {
    scenes.push_back(std::make_unique<Scene>(buildIndex, name, nextSceneHandle++));
    return scenes.back().get();
}

void World::UnloadScene(Scene& scene) {
    // Roots are gathered first, as Refs: destroying changes the object list, and one root's
    // handlers may destroy another root before its turn. Children go along with their roots.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : objects)
        if (go && go->scene_ == &scene && !go->transform_->parent_) roots.emplace_back(go);
    for (auto& ref : roots)
        if (GameObject* go = ref.Get()) DestroyNow(*go);
    for (auto& ref : scene.prefabs_)
        if (GameObject* go = ref.Get()) DestroyNow(*go);
    scene.prefabs_.clear();
    scene.loaded_ = false;
    // The engine's own systems let go of the scene before game code hears of it through the event.
    ForEachSystem([&](EngineSystem& s) { s.SceneUnloaded(scene); });
    SceneManager::sceneUnloaded.Raise(scene);
}

void World::SwitchScene(int buildIndex) {
    // A bad index is rejected before anything is unloaded, so the current scene carries on.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size())) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build list.");
        return;
    }
    Scene* old = activeScene;
    if (old) UnloadScene(*old);
    // Time settings changed by the old scene (slow motion, pause) do not leak into the next one.
    timeScale = 1;
    fixedDeltaTime = Time::kDefaultFixedDeltaTime;
    accumulator = 0;

    Scene* scene = NewScene(buildIndex, buildList[static_cast<size_t>(buildIndex)].name);
    activeScene = scene;
    // The old Scene object is freed only after activeScene points at the new one, so the pointer
    // does not dangle in between.
    if (old) std::erase_if(scenes, [&](const auto& s) { return s.get() == old; });

    // Holds back Awake and OnEnable until the builder has finished, so components wake in a
    // complete scene.
    ++batchDepth;
    try {
        if (auto& build = buildList[static_cast<size_t>(buildIndex)].build) build(*scene);
    } catch (const std::exception& e) {
        // A builder that throws a standard exception does not end the switch: what it had built is
        // still awakened by EndBatch, and sceneLoaded is raised.
        Debug::LogError("Scene '" + scene->Name() + "' failed to build: " + e.what());
    }
    EndBatch();
    SceneManager::sceneLoaded.Raise(*scene);
}

// ---- systems -------------------------------------------------------------------------------------------

template <class F>
void World::ForEachSystem(F&& call) {
    ++iteratingSystems;
    for (size_t i = 0; i < systems.size(); ++i) call(*systems[i]);
    // Systems removed during a pass are replaced by a pointer to removedSystem, whose calls stand
    // in for theirs. They are erased only when the outermost pass ends, as erasing earlier would
    // shift an index in use.
    if (--iteratingSystems == 0) std::erase(systems, &removedSystem);
    if (iteratingSystems == 0 && !systemsAdded.empty()) {
        // Taken out of the member before the adds. The counter is zero by now, so AddSystem
        // inserts them directly instead of queueing them again.
        auto added = std::move(systemsAdded);
        systemsAdded.clear();
        for (EngineSystem* s : added) AddSystem(s);
    }
}

void World::AddSystem(EngineSystem* system) {
    if (std::find(systems.begin(), systems.end(), system) != systems.end()) return;
    // Inserting and sorting during a pass could skip a system or call one twice, so the addition
    // waits until the pass is over.
    if (iteratingSystems > 0) {
        if (std::find(systemsAdded.begin(), systemsAdded.end(), system) == systemsAdded.end())
            systemsAdded.push_back(system);
        return;
    }
    systems.push_back(system);
    // Stable, so systems with equal Order run in the order they were added.
    std::stable_sort(systems.begin(), systems.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
}

// ---- the frame -----------------------------------------------------------------------------------------

template <class F>
void World::ForEachLive(std::vector<Behaviour*>& list, F&& call) {
    // Keeps CompactLists from moving entries under this loop. The size is read on each pass, so
    // runnable behaviours appended by a call are visited in the same pass.
    ++iterating;
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (b && b->runnable_) {
            CallerScope scope(*this, b);
            call(*b);
        }
    }
    --iterating;
}

void World::RunStarts() {
    ++iterating;
    for (size_t i = 0; i < startPending.size(); ++i) {
        Behaviour* b = startPending[i];
        // One that is not ready stays in the list and is looked at again next frame, so a
        // behaviour enabled much later still gets its Start.
        if (!b || !b->enabled_ || !b->awake_ || !b->owner_->activeInHierarchy_) continue;
        startPending[i] = nullptr;
        // The behaviour leaves the list before Start runs, so a later UnlinkFromPhases does not
        // touch a slot it no longer holds.
        b->listIndex_[kStartList] = -1;
        listsNeedCompaction = true;
        b->started_ = true;
        b->RefreshRunnable();
        CallerScope scope(*this, b);
        b->Start();
    }
    --iterating;
}

void World::RunFixedSteps() {
    // Unused time carries over to the next frame: 0.05 s at a 0.02 s step runs two steps and
    // leaves about 0.01 s.
    accumulator += deltaTime;
    int steps = 0;
    // A small tolerance keeps float round-off from dropping a step (0.1 s at 0.02 s is 5 steps).
    while (fixedDeltaTime > 0 && accumulator + 1e-7 >= fixedDeltaTime) {
        // With a limit of 100 and a 0.02 s step, a frame owing more than about 2 s of game time
        // stops here. Without the limit, slow steps could build up ever more time to catch up.
        if (steps == maxPhysicsSteps) {
            accumulator = 0;  // drop what a stalled frame cannot catch up
            break;
        }
        accumulator -= fixedDeltaTime;
        fixedTime += fixedDeltaTime;
        inFixedStep = true;
        ForEachLive(fixedList, [](Behaviour& b) { b.FixedUpdate(); });
        ForEachSystem([&](EngineSystem& s) { s.PhysicsStep(fixedDeltaTime); });
        RoutineScheduler::Get().ResumeFixedStep();
        inFixedStep = false;
        ++steps;
    }
    // The tolerance lets the last step start slightly early, which can leave a tiny negative rest.
    if (accumulator < 0) accumulator = 0;
}

void World::ProcessDestroys() {
    while (!delayedDestroys.empty() && delayedDestroys.top().due <= gameTime) {
        // The earliest due time is on top, with ties broken by seq, so delayed destroys join the
        // queue in due order, behind those already requested.
        destroyQueue.push_back(delayedDestroys.top().target);
        delayedDestroys.pop();
    }
    for (size_t i = 0; i < destroyQueue.size(); ++i) {  // destroys requested meanwhile run in this pass too
        Object* target = destroyQueue[i].Get();
        // An object queued twice, or already destroyed along with its parent, resolves to null
        // here and is skipped.
        if (!target) continue;
        if (auto* go = dynamic_cast<GameObject*>(target))
            DestroyNow(*go);
        else if (auto* c = dynamic_cast<Component*>(target))
            DestroyComponentNow(*c);
    }
    destroyQueue.clear();
}

void World::CompactLists() {
    // Put off while a phase loop runs, because moving entries would make the loop skip or repeat
    // some. The flag stays set, so a later call does the work.
    if (!listsNeedCompaction || iterating > 0) return;
    listsNeedCompaction = false;
    for (int which = 0; which < 4; ++which) {
        auto& list = ListOf(*this, which);
        size_t out = 0;
        for (Behaviour* b : list)
            if (b) {
                // Survivors slide down in order and record their new place. From A, null, B, the
                // entry B moves to index 1 and the list shrinks to 2.
                b->listIndex_[which] = static_cast<int32_t>(out);
                list[out++] = b;
            }
        list.resize(out);
    }
    size_t out = 0;
    for (GameObject* go : objects)
        if (go) {
            go->worldIndex_ = static_cast<int64_t>(out);
            objects[out++] = go;
        }
    objects.resize(out);
}

void World::RunFrame(double realNow) {
    // A clock that steps backwards gives a delta of zero instead of running time in reverse.
    double realDelta = std::max(0.0, realNow - lastFrameReal);
    lastFrameReal = realNow;
    // The cap keeps a long stall from becoming one huge step; unscaledTime therefore advances by
    // the capped amount, not by the real one.
    unscaledDeltaTime = static_cast<float>(std::min(realDelta, static_cast<double>(Time::kMaximumDeltaTime)));
    // With timeScale at 0 the game clock stands still while unscaledTime and frameCount go on.
    deltaTime = unscaledDeltaTime * timeScale;
    gameTime += deltaTime;
    unscaledTime += unscaledDeltaTime;
    ++frameCount;

    ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
    ForEachSystem([](EngineSystem& s) { s.DispatchCallbacks(); });
    // Start runs ahead of the fixed steps and Update. A behaviour created later in the frame waits
    // for the next frame's pass.
    RunStarts();
    RunFixedSteps();
    ForEachLive(updateList, [](Behaviour& b) { b.Update(); });
    RoutineScheduler::Get().ResumeDue(gameTime, clock->Now(), frameCount);
    ForEachSystem([&](EngineSystem& s) { s.Advance(deltaTime); });
    ForEachLive(lateList, [](Behaviour& b) { b.LateUpdate(); });
    RoutineScheduler::Get().ResumeEndOfFrame();

    // Queued destroys happen after all phases, so a queued object stays usable for the rest of its
    // frame, and they finish before a scene switch begins.
    ProcessDestroys();
    if (pendingLoad >= 0) {
        int index = pendingLoad;
        // Cleared before the switch, so a load requested while the new scene is built is kept for
        // the next frame.
        pendingLoad = -1;
        SwitchScene(index);
    } else if (pendingAsync) {
        ++asyncFramesDone;
        // With asyncLoadFrames at 3 and the counter starting from 0, three frames report progress
        // 0.3, 0.6 and 0.9, and the fourth switches the scene.
        if (asyncFramesDone > asyncLoadFrames) {
            // Moved out before the switch, so an asynchronous load requested by the new scene can
            // take the member without being lost.
            auto op = std::move(pendingAsync);
            pendingAsync.reset();
            SwitchScene(pendingAsyncIndex);
            op->Complete();
        } else {
            pendingAsync->SetProgress(0.9f * static_cast<float>(asyncFramesDone) /
                                      static_cast<float>(asyncLoadFrames));
        }
    }
    ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
    // Runs after the destroys and the scene switch, so their nulled entries are gone before the
    // next frame.
    CompactLists();
#if defined(DEADSTOP_VALIDATE_WORLD)
    if (const std::string problem = Validate(); !problem.empty())
        detail::AssertFailed(problem.c_str(), __FILE__, __LINE__);
#endif
    ForEachSystem([](EngineSystem& s) { s.Render(); });
}

std::string World::Validate() const {
    auto name = [](const Object& o) { return "'" + o.ToString() + "'"; };
    // An object is sound when its slot index is in range and that slot holds both its address and
    // its generation.
    auto slotOk = [](const Object& o) {
        return o.SlotIndex() < detail::g_objects.size &&
               detail::g_objects.slots[o.SlotIndex()].object == &o &&
               detail::g_objects.slots[o.SlotIndex()].generation == o.SlotGeneration();
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        const GameObject* go = objects[i];
        if (!go) continue;
        if (go->worldIndex_ != static_cast<int64_t>(i))
            return "object list: " + name(*go) + " sits at " + std::to_string(i) + " but records " +
                   std::to_string(go->worldIndex_);
        if (go->isTemplate_) return "object list: the template " + name(*go) + " is in the scene list";
        if (!slotOk(*go)) return "slot table: " + name(*go) + " is not where its slot says";
        const Transform* t = go->transform_;
        if (!t || t->owner_ != go) return "hierarchy: " + name(*go) + " and its transform disagree";
        // Counting exactly one catches a missing child link as well as a duplicate. This search
        // makes the check costly for parents with many children.
        if (t->parent_ && std::count(t->parent_->children_.begin(), t->parent_->children_.end(), t) != 1)
            return "hierarchy: " + name(*go) + " is not once among its parent's children";
        for (const Transform* child : t->children_)
            if (child->parent_ != t) return "hierarchy: a child of " + name(*go) + " names another parent";
        for (const auto& c : go->components_) {
            if (c->owner_ != go) return "components: " + name(*c) + " names another owner";
            if (!slotOk(*c)) return "slot table: " + name(*c) + " is not where its slot says";
        }
    }
    for (int which = 0; which < 4; ++which) {
        // The const_cast is needed only because ListOf takes a mutable World; the list is just
        // read here.
        const auto& list = ListOf(const_cast<World&>(*this), which);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i]->listIndex_[which] != static_cast<int32_t>(i))
                return "phase list " + std::to_string(which) + ": " + name(*list[i]) + " sits at " +
                       std::to_string(i) + " but records " + std::to_string(list[i]->listIndex_[which]);
    }
    return {};
}

// Returns objects, scenes, queues and clocks to their starting state. The build list, the
// registered systems and the counters for sequences and scene handles keep their values, so
// numbers are not reused after a reset.
void World::Reset() {
    RoutineScheduler::Get().Clear();
    objects.clear();
    templates.clear();
    batchRoots.clear();
    batchDepth = 0;
    buildingTemplate = 0;
    scenes.clear();
    activeScene = persistentScene = nullptr;
    pendingLoad = -1;
    pendingAsync.reset();
    asyncFramesDone = 0;
    fixedList.clear();
    updateList.clear();
    lateList.clear();
    startPending.clear();
    iterating = 0;
    listsNeedCompaction = false;
    destroyQueue.clear();
    // A priority_queue has no clear, so it is replaced by an empty one.
    delayedDestroys = {};
    ownClock.Set(0);
    // Drops any clock set from outside. Its own clock and lastFrameReal both start at zero, so the
    // first delta is measured from there.
    clock = &ownClock;
    lastFrameReal = 0;
    deltaTime = unscaledDeltaTime = 0;
    gameTime = unscaledTime = 0;
    timeScale = 1;
    fixedDeltaTime = Time::kDefaultFixedDeltaTime;
    fixedTime = 0;
    accumulator = 0;
    inFixedStep = false;
    frameCount = 0;
    maxPhysicsSteps = 100;
}

}  // namespace engine
