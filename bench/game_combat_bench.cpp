// A frame of a stop in the fight, headless on one core: 12 and then 50 living zombies chasing and attacking
// the player (navigation agents through the crowd, animators, kinematic rag-doll bones that follow them),
// the shot ray held on a zombie so the gun fires at its rate, and the physics. The whole frame, then its
// parts one by one, each with its heap blocks per frame; after them, minutes of each fight counted block
// by block (the goal is none once warm: not through `new`, not inside the physics or the navigation).
// Goals: the frame of 12 under 1 ms, of 50 under 3 ms.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/EngineSystems.h"
#include "game/combat/CombatArena.h"
#include "game/combat/GunRayCast.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/ZombieNPC.h"
#include "game/flow/GameFlow.h"

#include "AllocationCounter.h"
#include "HeapCounter.h"
#include "RatioReporter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerMinute = 3600;

// The arena with its zombies out of the ground and fighting: nobody dies (health too large to use up), so
// the frame stays the same from one measurement to the next.
class Fight {
public:
    explicit Fight(int zombies) {
        // The game's own systems, as its main registers them: without them a frame would run no agents,
        // animators (so no shots either) or physics.
        engine::RegisterSystems();
        RegisterGameFlow();
        engine::Engine::Initialize();
        engine::Random::InitState(3);
        CombatArenaSettings settings;
        settings.zombies = zombies;
        settings.zombieHealth = 1 << 30;
        settings.playerHealth = 1e30f;
        settings.barrels.clear();
        arena_ = CombatArena::Build(settings);
        for (int i = 0; i < 600; ++i) Frame();  // ten seconds: out of the ground, chasing, attacking, warm
    }
    ~Fight() { engine::Engine::Shutdown(); }

    void Frame() {
        HoldViewOnAZombie();
        engine::Engine::Step(kFrame);
    }
    CombatArena& Arena() { return *arena_; }

private:
    void HoldViewOnAZombie() {
        ZombieNPC* zombie = arena_->zombies.front().Get();
        if (engine::Transform* head = zombie->GetTransform().Find("Model/Chest"))
            arena_->LookAt(head->Position());
    }
    CombatArena* arena_;
};

// Heap blocks taken while it lives: through `new` alone, and from the C allocator by anyone (`new` too).
class Taken {
public:
    long News() const { return g_allocations.load() - news_; }
    long Blocks() const { return g_heapBlocks.load() - blocks_; }

private:
    long news_ = g_allocations.load();
    long blocks_ = g_heapBlocks.load();
};

void Report(benchmark::State& state, const Taken& taken) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["news/frame"] = static_cast<double>(taken.News()) / frames;
    state.counters["heap/frame"] = static_cast<double>(taken.Blocks()) / frames;
}

void BM_FightFrame(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    const Taken taken;
    for (auto _ : state) fight.Frame();
    Report(state, taken);
}
BENCHMARK(BM_FightFrame)->Arg(12)->Arg(50)->Unit(benchmark::kMillisecond);

// The parts, each run alone on the same warm fight.
void BM_PartZombieBehaviours(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    const Taken taken;
    for (auto _ : state)
        for (const auto& zombie : fight.Arena().zombies) zombie->Update();
    Report(state, taken);
}
BENCHMARK(BM_PartZombieBehaviours)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_PartShotRay(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    const Taken taken;
    for (auto _ : state) fight.Arena().shotRay->GunRay();
    Report(state, taken);
}
BENCHMARK(BM_PartShotRay)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_PartNavigationAgents(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    const Taken taken;
    for (auto _ : state) engine::NavigationSystem::Get().Advance(kFrame);
    Report(state, taken);
}
BENCHMARK(BM_PartNavigationAgents)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);

// Run alone, the animators' footstep events fill every voice (the audio never advances here) and each
// refused sound logs a warning: its heap count is that log's, not a frame's.
void BM_PartAnimators(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    const Taken taken;
    for (auto _ : state) engine::AnimatorSystem::Get().Advance(kFrame);
    Report(state, taken);
}
BENCHMARK(BM_PartAnimators)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);

// One physics step (a frame at 60 frames a second holds 0.83 of them): the kinematic bones follow the
// animated zombies, then Bullet steps.
void BM_PartPhysicsStep(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    const Taken taken;
    for (auto _ : state)
        engine::detail::PhysicsWorld::Get().PhysicsStep(engine::Time::kDefaultFixedDeltaTime);
    Report(state, taken);
}
BENCHMARK(BM_PartPhysicsStep)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);

// Minutes of a fight, every heap block counted: the benchmarks above average over however many frames
// they happen to run, this counts the same frames every time. The first minute after the warm-up still
// meets new highs (the most routines alive at once, the most touching bodies in the physics' pair table),
// each growing a store once; the minutes after it are the warm fight the goal is about. What can still
// come there, rarely: a routine frame when the hit reactions overlapping on the zombie under fire (every
// hit starts its own, and this one never dies) reach a new high.
void CountHeapBlocks(int zombies) {
    Fight fight(zombies);
    struct Counts {
        long blocks, news;
    };
    const auto minutes = [&](int count) {
        const Taken taken;
        for (int i = 0; i < count * kFramesPerMinute; ++i) fight.Frame();
        return Counts{taken.Blocks(), taken.News()};
    };
    const Counts first = minutes(1);
    const Counts warm = minutes(2);
    std::printf("heap blocks in the first minute of %d zombies (new highs) = %ld (through new %ld)\n",
                zombies, first.blocks, first.news);
    char text[160];
    std::snprintf(text, sizeof text,
                  "heap blocks in the next two minutes of %d zombies = %ld (through new %ld)", zombies,
                  warm.blocks, warm.news);
    bench::PrintGoal(text, "0", warm.blocks == 0);
}

}  // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    bench::RatioReporter reporter({}, {{"BM_FightFrame/12", 1e6, "a fight frame of 12 zombies"},
                                       {"BM_FightFrame/50", 3e6, "a fight frame of 50 zombies"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    CountHeapBlocks(12);
    CountHeapBlocks(50);
    return 0;
}
