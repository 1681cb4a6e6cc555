// A frame of a stop in the fight, headless on one core: 12 and then 50 living zombies chasing and attacking
// the player (navigation agents through the crowd, animators, kinematic rag-doll bones that follow them),
// the shot ray held on a zombie so the gun fires at its rate, and the physics. The whole frame, then its
// parts one by one, and the heap allocations per frame once warm (the goal is none). Goals: the frame of 12
// under 1 ms, of 50 under 3 ms.

#include <benchmark/benchmark.h>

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

namespace {

constexpr float kFrame = 1.0f / 60.0f;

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

void Report(benchmark::State& state, long allocations) {
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_FightFrame(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    const long before = g_allocations.load();
    for (auto _ : state) fight.Frame();
    Report(state, g_allocations.load() - before);
}
BENCHMARK(BM_FightFrame)->Arg(12)->Arg(50)->Unit(benchmark::kMillisecond);

// The parts, each run alone on the same warm fight.
void BM_PartZombieBehaviours(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    const long before = g_allocations.load();
    for (auto _ : state)
        for (const auto& zombie : fight.Arena().zombies) zombie->Update();
    Report(state, g_allocations.load() - before);
}
BENCHMARK(BM_PartZombieBehaviours)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_PartShotRay(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    const long before = g_allocations.load();
    for (auto _ : state) fight.Arena().shotRay->GunRay();
    Report(state, g_allocations.load() - before);
}
BENCHMARK(BM_PartShotRay)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_PartNavigationAgents(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    const long before = g_allocations.load();
    for (auto _ : state) engine::NavigationSystem::Get().Advance(kFrame);
    Report(state, g_allocations.load() - before);
}
BENCHMARK(BM_PartNavigationAgents)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_PartAnimators(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    const long before = g_allocations.load();
    for (auto _ : state) engine::AnimatorSystem::Get().Advance(kFrame);
    Report(state, g_allocations.load() - before);
}
BENCHMARK(BM_PartAnimators)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);

// One physics step (a frame at 60 frames a second holds 0.83 of them): the kinematic bones follow the
// animated zombies, then Bullet steps.
void BM_PartPhysicsStep(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    const long before = g_allocations.load();
    for (auto _ : state)
        engine::detail::PhysicsWorld::Get().PhysicsStep(engine::Time::kDefaultFixedDeltaTime);
    Report(state, g_allocations.load() - before);
}
BENCHMARK(BM_PartPhysicsStep)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
