// A frame of a stop in the fight, headless on one core: 12 and then 50 living zombies chasing and attacking
// the player (navigation agents through the crowd, animators, kinematic rag-doll bones that follow them),
// the shot ray held on a zombie so the gun fires at its rate, and the physics. The whole frame, then its
// parts one by one, each with its heap blocks per frame; after them, minutes of each fight counted block
// by block (the goal is none once warm: not through `new`, not inside the physics or the navigation).
// Goals: the frame of 12 under 1 ms, of 50 under 3 ms.
//
// BM_DrawnFrame100Zombies is the yard with 100 rag-doll zombies coming at the player, drawn at 1280 x 720
// with high-quality shadows through SDL's offscreen driver (Mesa's software rasteriser, as the pixel tests
// use): the main thread's CPU time per frame, split into simulation (every phase before drawing) and
// drawing (the render phase, then the wait for the finished picture), as median and 95th percentile. No
// goal: software GL stands in for a GPU. With --picture=FILE it writes its first drawn frame as PNG.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SystemOrder.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/WindowedPlatform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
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

constexpr int kHealth = 1 << 30;  // too much to use up: nobody dies

// The arena with its zombies out of the ground and fighting: nobody dies, so the frame stays the same from
// one measurement to the next.
class Fight {
public:
    // zombies in the arena's own rows; with a grid, that many instead spread over the yard in front.
    explicit Fight(int zombies, int grid = 0, int warmFrames = 600) {
        engine::Engine::Initialize();
        engine::Random::InitState(3);
        CombatArenaSettings settings;
        settings.zombies = zombies;
        settings.zombieHealth = kHealth;
        settings.playerHealth = 1e30f;
        settings.barrels.clear();
        arena_ = CombatArena::Build(settings);
        // Ten rows of ten, 1.6 m apart, between the side walls and short of the back wall.
        for (int i = 0; i < grid; ++i)
            arena_->AddZombie(
                {-7.2f + 1.6f * static_cast<float>(i % 10), 0.0f, 5.0f + 1.6f * static_cast<float>(i / 10)},
                kHealth, 0);
        // Ten seconds by default: out of the ground, chasing, attacking, warm.
        for (int i = 0; i < warmFrames; ++i) Frame();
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

std::unique_ptr<engine::WindowedPlatform> g_offscreen;
std::filesystem::path g_picture;

double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

double Percentile(std::vector<double> values, double share) {
    const auto at = static_cast<size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// Notes the time at which the frame's drawing begins: the render phase's first system.
class DrawStart final : public engine::EngineSystem {
public:
    int Order() const override { return engine::SystemOrder::kRender - 1; }
    void Render() override { at = ThreadMilliseconds(); }
    double at = 0;
};

void BM_DrawnFrame100Zombies(benchmark::State& state) {
    if (!g_offscreen) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // Warmed headless until every zombie is out of the ground, then drawn while they walk in and crowd
    // round the player, the view held down the yard.
    Fight fight(0, 100, 210);
    auto frame = [&] {
        fight.Arena().LookAt({0.0f, 0.0f, 12.0f});
        engine::Engine::Step(kFrame);
    };
    engine::QualitySettings::SetShadows(engine::ShadowQuality::High);
    engine::RenderSystem::Get().SetDevice(&g_offscreen->Device());
    engine::Screen::SetSize(1280, 720);
    DrawStart drawStart;
    engine::Engine::AddSystem(&drawStart);
    for (int i = 0; i < 10; ++i) frame();  // uploads, shadow map, glyphs
    g_offscreen->Device().Finish();
    if (!g_picture.empty()) g_offscreen->Capture(g_picture);
    std::vector<double> simulation, drawing;
    for (auto _ : state) {
        const double begin = ThreadMilliseconds();
        frame();
        g_offscreen->Device().Finish();
        const double end = ThreadMilliseconds();
        simulation.push_back(drawStart.at - begin);
        drawing.push_back(end - drawStart.at);
    }
    state.counters["sim_ms_median"] = Percentile(simulation, 0.5);
    state.counters["sim_ms_p95"] = Percentile(simulation, 0.95);
    state.counters["draw_ms_median"] = Percentile(drawing, 0.5);
    state.counters["draw_ms_p95"] = Percentile(drawing, 0.95);
    state.counters["draw_calls"] = engine::RenderSystem::Get().Stats().drawCalls;
    engine::Engine::RemoveSystem(&drawStart);
    engine::RenderSystem::Get().SetDevice(nullptr);
}
// Each frame is a few tens of milliseconds on software GL: a fixed number of them.
BENCHMARK(BM_DrawnFrame100Zombies)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // --picture=FILE is ours; the rest goes to the benchmark library.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--picture=", 10) == 0)
            g_picture = argv[i] + 10;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    bench::Initialize(&argc, argv);
    // The frame as the game runs it: every engine system and the game's flow.
    engine::RegisterSystems();
    RegisterGameFlow();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    g_offscreen = engine::WindowedPlatform::CreateOffscreen(1280, 720);
    bench::RatioReporter reporter({}, {{"BM_FightFrame/12", 1e6, "a fight frame of 12 zombies"},
                                       {"BM_FightFrame/50", 3e6, "a fight frame of 50 zombies"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_offscreen.reset();
    benchmark::Shutdown();
    CountHeapBlocks(12);
    CountHeapBlocks(50);
    return 0;
}
