/*
 * Starts, steps and tears down the single World, which holds the state these functions work on.
 * RunFrame takes the frame time from the clock, while Step makes it from a given delta; both
 * initialize the world on first use. Systems are held by plain pointer, so a system must stay
 * alive until it is removed.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"

namespace engine {

void Engine::Initialize(Clock* clock) {
    World& w = World::Get();
    if (w.initialized) Shutdown();
    w.Reset();
    if (clock) w.clock = clock;
    // The first frame measures its time from here, not from the clock's zero.
    w.lastFrameReal = w.clock->Now();
    w.activeScene = w.NewScene(-1, "Untitled");
    w.initialized = true;
    ProgramPrefab::BuildAll();
}

void Engine::Shutdown() {
    World& w = World::Get();
    // Everyone hears of the quit first, then objects are destroyed with their usual calls.
    std::vector<Ref<Component>> live;
    // Gathered as refs before any call, since a quit handler may destroy components or create
    // objects and so change these lists.
    for (GameObject* go : w.objects)
        if (go && !go->IsDestroyed())
            for (const auto& c : go->Components())
                if (c->IsAwake()) live.emplace_back(c.get());
    for (auto& ref : live)
        if (Component* c = ref.Get()) c->OnApplicationQuit();

    // Destroying a root takes its children along. Refs again, because one root's OnDestroy may
    // destroy another.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : w.objects)
        if (go && !go->GetTransform().Parent()) roots.emplace_back(go);
    for (auto& ref : roots)
        if (GameObject* go = ref.Get()) w.DestroyNow(*go);
    // Templates go without calls.
    while (!w.templates.empty()) {
        // The loop relies on DestroyNow taking the template off this list.
        GameObject* t = w.templates.back();
        w.DestroyNow(t->GetTransform().Root().GetGameObject());
    }
    // Iterates over a copy, so a system may remove itself during its Shutdown.
    auto systems = w.systems;
    for (EngineSystem* s : systems) s->Shutdown();
    std::erase(w.systems, &w.removedSystem);
    w.Reset();
    w.initialized = false;
}

bool Engine::IsInitialized() {
    return World::Get().initialized;
}

void Engine::RunFrame() {
    World& w = World::Get();
    if (!w.initialized) Initialize();
    w.RunFrame(w.clock->Now());
}

void Engine::Step(float realDeltaTime) {
    World& w = World::Get();
    if (!w.initialized) Initialize();
    if (w.clock == &w.ownClock) {
        w.ownClock.Advance(realDeltaTime);
        w.RunFrame(w.clock->Now());
    } else {
        // A clock supplied by the caller can't be advanced here, so the time is counted on from
        // the last frame.
        w.RunFrame(w.lastFrameReal + realDeltaTime);
    }
}

void Engine::StepFrames(int frames, float realDeltaTime) {
    for (int i = 0; i < frames; ++i) Step(realDeltaTime);
}

void Engine::StepSeconds(float seconds, float realDeltaTime) {
    // Rounds to the nearest whole frame: at 1/60, 0.04 seconds is 2.4 frames and runs 2, while
    // 0.005 seconds runs none.
    int frames = static_cast<int>(seconds / realDeltaTime + 0.5f);
    StepFrames(frames, realDeltaTime);
}

void Engine::AddSystem(EngineSystem* system) {
    World::Get().AddSystem(system);
}

const std::vector<EngineSystem*>& Engine::Systems() {
    return World::Get().systems;
}

void Engine::RemoveSystem(EngineSystem* system) {
    World& w = World::Get();
    // A system may still be waiting to join, so it is dropped from that list as well.
    std::erase(w.systemsAdded, system);
    if (w.iteratingSystems > 0) {
        // Keep indices stable while a phase runs; the slot is skipped until then.
        for (auto& s : w.systems)
            if (s == system) s = &w.removedSystem;
        return;
    }
    std::erase(w.systems, system);
}

void Engine::SetMaxPhysicsStepsPerFrame(int steps) {
    World::Get().maxPhysicsSteps = steps < 1 ? 1 : steps;
}

}  // namespace engine
