// Costs of the engine core's hot paths against the plain code they stand in for.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace {

// Both sides of a compared pair use this count, because the ratio sets the time of one iteration
// against the time of another. Change it for one side only and that ratio no longer compares equal
// work.
constexpr int kCount = 10000;

// Update writes a member, so each call has an effect that can be observed. The two dereference
// benchmarks read the same field but never step the engine.
struct Spinner : engine::Behaviour {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

void BM_EngineUpdateDispatch(benchmark::State& state) {
    engine::Engine::Initialize();
    engine::Time::SetFixedDeltaTime(1000.0f);  // no physics steps: measure the Update phase
    for (int i = 0; i < kCount; ++i) engine::GameObject::Create("S")->AddComponent<Spinner>();
    // Runs one frame before the timed loop, so work done only on the first frame after 10,000
    // objects are created is not counted.
    engine::Engine::Step();
    for (auto _ : state) engine::Engine::Step();
    state.SetItemsProcessed(state.iterations() * kCount);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_EngineUpdateDispatch);

// The same objects, called by a plain loop of virtual calls: what the frame loop adds is the rest.
void BM_PlainVirtualLoop(benchmark::State& state) {
    engine::Engine::Initialize();
    std::vector<engine::Behaviour*> objects;
    for (int i = 0; i < kCount; ++i)
        objects.push_back(engine::GameObject::Create("S")->AddComponent<Spinner>());
    for (auto _ : state) {
        for (engine::Behaviour* o : objects) o->Update();
        // Makes the compiler treat the written angles as read, so it can't drop or merge the
        // passes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_PlainVirtualLoop);

// 10,000 routines waiting on timed waits far in the future: a frame should not touch them.
struct Waiter : engine::Behaviour {};
engine::Routine WaitLong() {
    // 1e6 seconds is about 11.6 days, so no wait is meant to fall due while the benchmark runs.
    co_await engine::Seconds{1e6f};
}
engine::Routine EveryFrame() {
    // The loop has no exit: each resumption ends in another wait for the next frame, which keeps
    // the number of live routines constant.
    for (;;) co_await engine::NextFrame{};
}

// All the waits hang on one host, so the scene has the same single object and component as
// BM_EmptyFrame and the difference between the two is the waits.
void BM_FrameWith10kTimedWaits(benchmark::State& state) {
    engine::Engine::Initialize();
    auto* host = engine::GameObject::Create("Host")->AddComponent<Waiter>();
    for (int i = 0; i < kCount; ++i) host->StartRoutine(WaitLong());
    for (auto _ : state) engine::Engine::Step();
    engine::Engine::Shutdown();
}
BENCHMARK(BM_FrameWith10kTimedWaits);

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine::Initialize();
    engine::GameObject::Create("Host")->AddComponent<Waiter>();
    for (auto _ : state) engine::Engine::Step();
    engine::Engine::Shutdown();
}
BENCHMARK(BM_EmptyFrame);

// Unlike the timed waits, these all come due every frame. main gives this one no baseline, so read
// its items per second: one item is one resumed routine.
void BM_Resume10kRoutinesPerFrame(benchmark::State& state) {
    engine::Engine::Initialize();
    auto* host = engine::GameObject::Create("Host")->AddComponent<Waiter>();
    for (int i = 0; i < kCount; ++i) host->StartRoutine(EveryFrame());
    for (auto _ : state) engine::Engine::Step();
    state.SetItemsProcessed(state.iterations() * kCount);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_Resume10kRoutinesPerFrame);

// The objects live until Shutdown, after the loop, so this measures Get() on live targets and not
// on destroyed ones.
void BM_RefDereference(benchmark::State& state) {
    engine::Engine::Initialize();
    std::vector<engine::Ref<Spinner>> refs;
    for (int i = 0; i < kCount; ++i)
        refs.emplace_back(engine::GameObject::Create("S")->AddComponent<Spinner>());
    for (auto _ : state) {
        float sum = 0;
        for (const auto& r : refs)
            if (Spinner* s = r.Get()) sum += s->angle;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_RefDereference);

// Keeps the null test although the pointers were just created, so that the loop differs from
// BM_RefDereference only in how the pointer is obtained.
void BM_RawPointerDereference(benchmark::State& state) {
    engine::Engine::Initialize();
    std::vector<Spinner*> ptrs;
    for (int i = 0; i < kCount; ++i) ptrs.push_back(engine::GameObject::Create("S")->AddComponent<Spinner>());
    for (auto _ : state) {
        float sum = 0;
        for (Spinner* s : ptrs)
            if (s) sum += s->angle;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_RawPointerDereference);

}  // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    // Rows refer to benchmarks by registered name, so renaming a function means changing its row
    // too. An added Arg also changes the name, by appending a slash and the value.
    bench::RatioReporter reporter({{"BM_EngineUpdateDispatch", "BM_PlainVirtualLoop", 1.5},
                                   {"BM_FrameWith10kTimedWaits", "BM_EmptyFrame", 1.2},
                                   {"BM_RefDereference", "BM_RawPointerDereference", 2.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
