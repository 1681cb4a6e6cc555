// Costs of the framework core's hot paths against the plain code they stand in for: event dispatch
// against the same work written by hand (the same member functions called through pointers, plus the
// time stamps the primitive keeps), and pooled objects against making and destroying copies. Each event
// benchmark also counts heap allocations per iteration (goal: 0), and the run ends with the cost of one
// more listener (Send with 8 listeners minus Send with 1, over 7) against one more plain call.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_set>
#include <new>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "framework/core/Activity.h"
#include "framework/core/Message.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "framework/core/PoolingManager.h"
#include "framework/core/SurfaceManager.h"
#include "framework/core/Value.h"

#include "AllocationCounter.h"

namespace {

// A component listening to the bus, as the framework's listeners are. The calls are kept out of line
// on both sides so that neither the dispatch nor the plain loop can fold them away.
class Listener : public engine::Behaviour {
public:
    float sum = 0;
    int count = 0;
    [[gnu::noinline]] void OnChanged(float v) { sum += v; }
    [[gnu::noinline]] void OnEvent() { ++count; }
    [[gnu::noinline]] bool Approve() { return ++count > 0; }
};

// The hand-written stand-in for Value<float>: a current and a previous value behind a setter.
struct PlainValue {
    float current = 0, previous = 0;
    [[gnu::noinline]] void Set(float v) { previous = current, current = v; }
};

struct AllocationCounter {
    explicit AllocationCounter(benchmark::State& s) : state(s), start(g_allocations) {}
    ~AllocationCounter() {
        state.counters["allocs/iter"] =
            static_cast<double>(g_allocations - start) / static_cast<double>(state.iterations());
    }
    benchmark::State& state;
    long start;
};

std::vector<Listener*> MakeListeners(int n) {
    std::vector<Listener*> out;
    for (int i = 0; i < n; ++i)
        out.push_back(engine::GameObject::Create("Listener")->AddComponent<Listener>());
    return out;
}

void BM_ValueSet_NoListener(benchmark::State& state) {
    engine::Engine::Initialize();
    Vardex::Value<float> value;
    float x = 0;
    {
        AllocationCounter count(state);
        for (auto _ : state) {
            value.Set(x += 1.0f);
            benchmark::DoNotOptimize(value);
        }
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_ValueSet_NoListener);

void BM_PlainSet(benchmark::State& state) {
    PlainValue plain;
    PlainValue* target = &plain;
    benchmark::DoNotOptimize(target);
    float x = 0;
    for (auto _ : state) {
        target->Set(x += 1.0f);
        benchmark::DoNotOptimize(plain);
    }
}
BENCHMARK(BM_PlainSet);

void BM_ValueSet_OneListener(benchmark::State& state) {
    engine::Engine::Initialize();
    Listener* listener = MakeListeners(1)[0];
    Vardex::Value<float> value;
    value.AddChangeListener({listener, &Listener::OnChanged});
    float x = 0;
    {
        AllocationCounter count(state);
        for (auto _ : state) value.Set(x += 1.0f);
    }
    benchmark::DoNotOptimize(listener->sum);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_ValueSet_OneListener);

void BM_PlainSetAndCall(benchmark::State& state) {
    engine::Engine::Initialize();
    Listener* listener = MakeListeners(1)[0];
    PlainValue plain;
    PlainValue* target = &plain;
    benchmark::DoNotOptimize(target);
    benchmark::DoNotOptimize(listener);
    float x = 0;
    for (auto _ : state) {
        target->Set(x += 1.0f);
        if (target->previous != target->current) listener->OnChanged(target->current);
    }
    benchmark::DoNotOptimize(listener->sum);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_PlainSetAndCall);

// Listeners added as {owner, &Class::Method}, or with the member fixed at compile time (Bind).
template <bool kBound>
void MessageSend(benchmark::State& state) {
    engine::Engine::Initialize();
    Vardex::Message<> message;
    auto listeners = MakeListeners(static_cast<int>(state.range(0)));
    for (Listener* l : listeners) {
        if constexpr (kBound)
            message.AddListener(Vardex::Bind<&Listener::OnEvent>(l));
        else
            message.AddListener({l, &Listener::OnEvent});
    }
    {
        AllocationCounter count(state);
        for (auto _ : state) message.Send();
    }
    benchmark::DoNotOptimize(message.LastCallTime());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::Engine::Shutdown();
}
void BM_MessageSend(benchmark::State& state) {
    MessageSend<false>(state);
}
void BM_MessageSendBound(benchmark::State& state) {
    MessageSend<true>(state);
}
BENCHMARK(BM_MessageSend)->Arg(1)->Arg(8);
BENCHMARK(BM_MessageSendBound)->Arg(1)->Arg(8);

// Message<>::Send by hand: stamp the game time, call each listener through its pointer.
void BM_HandWrittenSend(benchmark::State& state) {
    engine::Engine::Initialize();
    auto listeners = MakeListeners(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(listeners.data());
    float lastCallTime = 0;
    for (auto _ : state) {
        if (listeners.empty()) continue;
        lastCallTime = engine::Time::GameTime();
        for (Listener* l : listeners) l->OnEvent();
    }
    benchmark::DoNotOptimize(lastCallTime);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::Engine::Shutdown();
}
BENCHMARK(BM_HandWrittenSend)->Arg(1)->Arg(8);

// Two approvers that allow; each iteration starts the activity (asking both) and force-stops it.
void BM_ActivityTryStart_TwoApprovers(benchmark::State& state) {
    engine::Engine::Initialize();
    auto approvers = MakeListeners(2);
    Vardex::Activity activity;
    for (Listener* a : approvers) activity.AddStartTryer({a, &Listener::Approve});
    {
        AllocationCounter count(state);
        for (auto _ : state) {
            benchmark::DoNotOptimize(activity.TryStart());
            activity.ForceStop();
        }
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_ActivityTryStart_TwoApprovers);

// The same by hand: both approvers through their pointers, the state and its two time stamps.
void BM_HandWrittenTryStart_TwoApprovers(benchmark::State& state) {
    engine::Engine::Initialize();
    auto approvers = MakeListeners(2);
    Listener* a = approvers[0];
    Listener* b = approvers[1];
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    struct {
        bool active = false;
        float startTime = 0, endTime = 0;
    } activity;
    for (auto _ : state) {
        if (!activity.active && a->Approve() && b->Approve()) {
            activity.active = true;
            activity.startTime = engine::Time::GameTime();
        }
        if (activity.active) {
            activity.active = false;
            activity.endTime = engine::Time::GameTime();
        }
        benchmark::DoNotOptimize(activity);
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_HandWrittenTryStart_TwoApprovers);

// A 20-object template shaped like a character rig: a root, five limbs of three parts each in a chain, and
// four loose props; every object has a behaviour that counts its activations.
class Spark : public engine::Behaviour {
public:
    int plays = 0;
    void OnEnable() override { ++plays; }
};

std::unique_ptr<engine::Prefab> MakeEffect() {
    return std::make_unique<engine::Prefab>("Rig", [](engine::GameObject& root) {
        root.AddComponent<Spark>();
        for (int limb = 0; limb < 5; ++limb) {
            engine::Transform* parent = &root.GetTransform();
            for (int part = 0; part < 3; ++part) {
                engine::GameObject* go = engine::GameObject::Create("Part", parent);
                go->GetTransform().SetLocalPosition({0.1f * limb, 0.2f * part, 0});
                go->GetTransform().SetLocalRotation(engine::Quaternion::Euler(10.0f * part, 20.0f * limb, 0));
                go->AddComponent<Spark>();
                parent = &go->GetTransform();
            }
        }
        for (int prop = 0; prop < 4; ++prop)
            engine::GameObject::Create("Prop", &root.GetTransform())->AddComponent<Spark>();
    });
}

constexpr int kFrameEvery = 100;  // a frame now and then, so deferred destroys are carried out

void BM_PoolGetAndRelease(benchmark::State& state) {
    engine::Engine::Initialize();
    auto effect = MakeEffect();
    auto* manager = engine::GameObject::Create("Pools")->AddComponent<Vardex::PoolingManager>();
    manager->CreatePool(effect->Root(), 4, 8, false, "impact");
    int i = 0;
    for (auto _ : state) {
        Vardex::PoolableObject* obj = manager->GetObject("impact", {1, 2, 3}, engine::Quaternion::identity);
        manager->ReleaseObject(obj);
        if (++i % kFrameEvery == 0) engine::Engine::Step();
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_PoolGetAndRelease);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    engine::Engine::Initialize();
    auto effect = MakeEffect();
    int i = 0;
    for (auto _ : state) {
        engine::GameObject* copy =
            engine::Instantiate(effect->Root(), {1, 2, 3}, engine::Quaternion::identity);
        engine::Destroy(copy);
        if (++i % kFrameEvery == 0) engine::Engine::Step();
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_InstantiateAndDestroy);

// A shot's surface lookup and effect: the shipped surfaces, a textured crate, and the hit a ray would give.
struct SurfaceScene {
    SurfaceScene() {
        engine::Engine::Initialize();
        engine::GameObject::Create("Pools")->AddComponent<Vardex::PoolingManager>();
        manager = engine::GameObject::Create("Surfaces")->AddComponent<Vardex::SurfaceManager>();
        engine::GameObject* crate = engine::GameObject::Create("Crate");
        crate->AddComponent<engine::BoxCollider>();
        auto material = std::make_shared<engine::Material>("Crate");
        material->mainTexture = std::make_shared<engine::Texture2D>(2, 2);
        material->mainTexture->name = "water";  // the last surface: every set is asked
        crate->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        hit.collider = crate->GetComponent<engine::Collider>();
        hit.point = {0, 0, -0.5f};
        hit.normal = {0, 0, -1};
    }
    ~SurfaceScene() { engine::Engine::Shutdown(); }
    Vardex::SurfaceManager* manager;
    engine::RaycastHit hit;
};

void BM_SurfaceLookup(benchmark::State& state) {
    SurfaceScene scene;
    AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(Vardex::SurfaceManager::GetSurfaceInfo(scene.hit));
}
BENCHMARK(BM_SurfaceLookup);

// The same question asked by hand: the crate's material texture, looked up in a map of texture names.
void BM_HandWrittenTextureLookup(benchmark::State& state) {
    SurfaceScene scene;
    const std::unordered_map<std::string, int> surfaces = {
        {"concrete", 0}, {"asphalt", 0}, {"flesh", 1}, {"grass", 2}, {"metal", 3}, {"water", 5}, {"wood", 4}};
    engine::Collider* collider = scene.hit.collider.Get();
    for (auto _ : state) {
        const auto* renderer = collider->GetComponent<engine::MeshRenderer>();
        const auto found = surfaces.find(renderer->SharedMaterial()->mainTexture->name);
        benchmark::DoNotOptimize(found == surfaces.end() ? -1 : found->second);
    }
}
BENCHMARK(BM_HandWrittenTextureLookup);

// A bullet hit spawned from its pool, a frame now and then so the pools take their copies back.
void BM_SpawnBulletHit(benchmark::State& state) {
    SurfaceScene scene;
    for (int i = 0; i < 60; ++i)
        Vardex::SurfaceManager::SpawnEffect(scene.hit, Vardex::SurfaceEffects::BulletHit, 1);
    engine::Engine::Step();
    AllocationCounter allocations(state);
    int i = 0;
    for (auto _ : state) {
        Vardex::SurfaceManager::SpawnEffect(scene.hit, Vardex::SurfaceEffects::BulletHit, 1.0f);
        // Sounds end by real time: frames of 0.1 s keep about forty playing.
        if (++i % 8 == 0) engine::Engine::Step(0.1f);
    }
}
BENCHMARK(BM_SpawnBulletHit);

// Adds the cost of one more listener: (Send with 8 - Send with 1) / 7, against the same for plain calls.
class FrameworkReporter : public bench::RatioReporter {
public:
    using bench::RatioReporter::RatioReporter;
    void Finalize() override {
        bench::RatioReporter::Finalize();
        auto perListener = [&](const std::string& name) {
            return (Nanoseconds(name + "/8") - Nanoseconds(name + "/1")) / 7.0;
        };
        const double plain = perListener("BM_HandWrittenSend");
        if (plain <= 0) return;
        for (const char* ours : {"BM_MessageSend", "BM_MessageSendBound"}) {
            const double cost = perListener(ours);
            char text[200];
            std::snprintf(text, sizeof text, "per listener: %s %.2f ns / plain call %.2f ns = %.2f", ours,
                          cost, plain, cost / plain);
            bench::PrintGoal(text, "<= 2.00", cost / plain <= 2.0);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    // Dispatch within 2x of the hand-written calls; pooled copies at least 20x cheaper than new ones; a
    // shot's surface lookup within 4x of reading the texture and looking it up by hand (it also looks for a
    // surface identity and a terrain first).
    FrameworkReporter reporter(
        {{"BM_ValueSet_NoListener", "BM_PlainSet", 2.0},
         {"BM_ValueSet_OneListener", "BM_PlainSetAndCall", 2.0},
         {"BM_MessageSend/1", "BM_HandWrittenSend/1", 2.0},
         {"BM_MessageSend/8", "BM_HandWrittenSend/8", 2.0},
         {"BM_ActivityTryStart_TwoApprovers", "BM_HandWrittenTryStart_TwoApprovers", 2.0},
         {"BM_PoolGetAndRelease", "BM_InstantiateAndDestroy", 0.05},
         {"BM_SurfaceLookup", "BM_HandWrittenTextureLookup", 4.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
