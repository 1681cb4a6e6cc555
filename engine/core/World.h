#pragma once
// Internal: the state behind the engine's static API (objects, scenes, phase lists, clocks, systems).
// Only engine/core's own sources include this.

#include <deque>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {
struct RefRemap;
}

struct World {
    static World& Get();

    // Objects: live scene objects in creation order (null entries are compacted at the end of a frame).
    std::vector<GameObject*> objects;
    std::vector<GameObject*> templates;
    uint64_t nextSequence = 1;
    int buildingTemplate = 0;  // > 0 while a Prefab builder runs
    int batchDepth = 0;        // > 0 while a scene or a copy is being assembled: creation calls wait
    std::vector<Ref<GameObject>> batchRoots;  // Refs: one may be destroyed before the batch ends

    // Scenes.
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    Scene* persistentScene = nullptr;
    int nextSceneHandle = 1;
    std::vector<SceneEntry> buildList;
    int pendingLoad = -1;
    std::shared_ptr<AsyncOperation> pendingAsync;
    int pendingAsyncIndex = -1;
    int asyncFramesDone = 0;
    int asyncLoadFrames = 3;

    // Phase lists in creation order; destroyed entries are nulled and compacted when not iterating.
    std::vector<Behaviour*> fixedList, updateList, lateList, startPending;
    int iterating = 0;
    bool listsNeedCompaction = false;

    // Destruction.
    std::vector<Ref<Object>> destroyQueue;
    struct DelayedDestroy {
        double due;
        uint64_t seq;
        Ref<Object> target;
        bool operator>(const DelayedDestroy& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    std::priority_queue<DelayedDestroy, std::vector<DelayedDestroy>, std::greater<>> delayedDestroys;
    uint64_t destroySeq = 0;

    // Time.
    ManualClock ownClock;
    Clock* clock = &ownClock;
    double lastFrameReal = 0;
    // The clocks live in detail::g_time so Time's accessors are inline loads.
    float& deltaTime = detail::g_time.deltaTime;
    float& unscaledDeltaTime = detail::g_time.unscaledDeltaTime;
    double& gameTime = detail::g_time.gameTime;
    double& unscaledTime = detail::g_time.unscaledTime;
    float& timeScale = detail::g_time.timeScale;
    float& fixedDeltaTime = detail::g_time.fixedDeltaTime;
    double& fixedTime = detail::g_time.fixedTime;
    bool& inFixedStep = detail::g_time.inFixedStep;
    int64_t& frameCount = detail::g_time.frameCount;
    double accumulator = 0;
    int maxPhysicsSteps = 100;

    std::vector<EngineSystem*> systems;
    std::vector<EngineSystem*> systemsAdded;  // added while a phase ran: joins after it
    int iteratingSystems = 0;
    EngineSystem removedSystem;  // stands in for a system removed while a phase ran
    template <class F>
    void ForEachSystem(F&& call);
    void AddSystem(EngineSystem* system);

    // An object met by a subtree walk: the pointer serves while no object was destroyed since the walk
    // (detail::g_objects.released unchanged); after that only once its slot says it is still alive.
    struct Listed {
        GameObject* go = nullptr;
        uint32_t slot = 0, generation = 0;
        explicit operator bool() const { return detail::Resolve(slot, generation) != nullptr; }
    };
    // Scratch lists for subtree walks, one per nesting depth (an OnEnable may activate another tree), so
    // SetActive does not allocate once warm. A deque: a nested walk adding a depth leaves the outer lists
    // in place.
    std::deque<std::vector<Listed>> subtreeScratch;
    int subtreeDepth = 0;
    bool initialized = false;

    // The component whose engine call (lifecycle, per-frame, routine, scheduled call) is running now, so
    // errors can name who asked. Null outside such calls.
    const Component* caller = nullptr;
    struct CallerScope {
        CallerScope(World& w, const Component* c) : world(w), previous(w.caller) { w.caller = c; }
        ~CallerScope() { world.caller = previous; }
        CallerScope(const CallerScope&) = delete;
        CallerScope& operator=(const CallerScope&) = delete;
        World& world;
        const Component* previous;
    };
    // " (called from '<name> (<Type>)')", or empty outside a component's call.
    std::string CallerSuffix() const;

    // Object services.
    GameObject* NewObject(std::string name, Transform* parent);
    void Register(GameObject& go);  // into the scene lists, or templates
    void RegisterComponent(Component& c, uint8_t phaseMask);
    void UnlinkFromPhases(Behaviour& b);
    // The creation and enable calls of the listed objects that are active, in list order.
    void AwakenAll(const std::vector<Listed>& listed);
    // After go became active (under a parent that is or is not): its subtree's flags, then, outside a
    // batch, the creation and enable calls of what is now active.
    void ActivateSubtree(GameObject& go, bool parentActive);
    void DeactivateSubtree(GameObject& go);
    void EnableBehaviour(Behaviour& b) {
        if (b.enableCalled_) return;
        b.enableCalled_ = true;
        CallerScope scope(*this, &b);
        b.OnEnable();
    }
    void DisableBehaviour(Behaviour& b) {
        if (!b.enableCalled_) return;
        b.enableCalled_ = false;
        b.OnDisable();
    }
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void UpdateHierarchyFlags(GameObject& go, bool parentActive);
    // UpdateHierarchyFlags that also lists, in hierarchy order, every object (activating) or every object
    // that was active before (deactivating; their behaviours' run flags are then left to the caller).
    void UpdateHierarchyFlags(GameObject& go, bool parentActive, std::vector<Listed>& listed,
                              bool deactivating);
    // go and its descendants in pre-order (kept on go until the hierarchy changes).
    const std::vector<GameObject*>& SubtreeOf(GameObject& go);
    void MoveToScene(GameObject& root, Scene* scene);
    void EndBatch();
    GameObject* BuildTemplate(std::string name, const std::function<void(GameObject&)>& build);
    GameObject* CopyObject(const GameObject& src, Transform* parent, detail::RefRemap& remap);
    GameObject* CopyTree(const GameObject* original, Transform* parent, bool keepWorldPose,
                         const Vector3* position, const Quaternion* rotation,
                         const std::function<void(GameObject&)>* configure = nullptr);

    // Scenes.
    Scene* NewScene(int buildIndex, const std::string& name);
    void SwitchScene(int buildIndex);
    void UnloadScene(Scene& scene);

    // Frame.
    void RunFrame(double realNow);
    void RunStarts();
    void RunFixedSteps();
    template <class F>
    void ForEachLive(std::vector<Behaviour*>& list, F&& call);
    void CompactLists();
    // Checks the bookkeeping: every list entry knows its place, the slot table points back at each
    // object, parents and children agree. Returns the first problem found, empty when all is well.
    std::string Validate() const;
    void ProcessDestroys();
    void Reset();
};

}  // namespace engine
