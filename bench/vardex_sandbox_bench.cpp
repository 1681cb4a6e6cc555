// One frame of the sandbox with everything in it but the drawing: the yard with its props, the player
// standing with a gun, the whole HUD attached, three lights, and twenty loose planks kept tumbling (tossed
// up every two seconds, never asleep), headless on one core. The goal is under 1 ms per frame; the bare
// engine frame (the same systems, an empty scene) is measured alongside and the ratio printed. Each
// benchmark also counts heap allocations per frame.

#include <benchmark/benchmark.h>
#include <sched.h>

#include <vector>

#include "RatioReporter.h"
#include "apps/vardex-sandbox/SandboxScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/EngineSystems.h"
#include "engine/render/Light.h"
#include "framework/core/Player.h"
#include "framework/items/Inventory.h"

#include "AllocationCounter.h"

namespace {

constexpr int kPlanks = 20;
constexpr int kTossEvery = 120;  // frames
constexpr float kFrame = 1.0f / 60.0f;

struct AllocationCounter {
    explicit AllocationCounter(benchmark::State& s) : state(s), start(g_allocations) {}
    ~AllocationCounter() {
        state.counters["allocs/frame"] =
            static_cast<double>(g_allocations - start) / static_cast<double>(state.iterations());
    }
    benchmark::State& state;
    long start;
};

void StartEngine(const engine::SceneBuilder& build) {
    engine::Engine::Initialize();
    engine::Application::SetHeadless(true);
    engine::Screen::SetSize(1280, 720);
    engine::SceneManager::SetBuildList({{"Bench", build}});
    engine::SceneManager::LoadSceneImmediate(0);
}

void BM_SandboxFrame(benchmark::State& state) {
    Sandbox::SandboxOptions options;
    options.loosePlanks = kPlanks;
    StartEngine([options](engine::Scene& scene) { Sandbox::BuildSandbox(scene, options); });
    std::vector<engine::Rigidbody*> planks;
    for (int i = 1; i <= kPlanks; ++i)
        if (auto* plank = engine::GameObject::Find("Loose Plank " + std::to_string(i)))
            planks.push_back(plank->GetComponent<engine::Rigidbody>());
    // Hands a gun to the player and lets the scene settle before measuring.
    if (auto* player = engine::FindFirstObjectByType<Vardex::Player>(); player && player->Inventory()) {
        player->Inventory()->AddItem("Pistol", 1, Vardex::ItemContainerFlags::Hotbar);
        player->Inventory()->AddItem("9mm Rounds", 48, Vardex::ItemContainerFlags::AmmoPouch);
    }
    for (int i = 0; i < 60; ++i) engine::Engine::Step(kFrame);
    int lit = 0;  // the muzzle's flash light is dark between shots
    for (const engine::Light* light : engine::FindObjectsByType<engine::Light>())
        lit += light->intensity > 0.0f;
    state.counters["lit lights"] = lit;
    state.counters["planks"] = static_cast<double>(planks.size());
    int frame = 0;
    {
        AllocationCounter count(state);
        for (auto _ : state) {
            if (++frame % kTossEvery == 0)
                for (size_t i = 0; i < planks.size(); ++i) {
                    planks[i]->SetVelocity({0.3f * static_cast<float>(i % 3) - 0.3f, 4.0f, 0.0f});
                    planks[i]->SetAngularVelocity({2.0f, 0.5f * static_cast<float>(i % 4), 1.0f});
                }
            for (engine::Rigidbody* plank : planks) plank->WakeUp();
            engine::Engine::Step(kFrame);
        }
    }
    int awake = 0;
    for (engine::Rigidbody* plank : planks) awake += plank->IsSleeping() ? 0 : 1;
    state.counters["awake planks"] = awake;
    engine::Engine::Shutdown();
}
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMicrosecond);

void BM_BareEngineFrame(benchmark::State& state) {
    StartEngine([](engine::Scene&) {});
    {
        AllocationCounter count(state);
        for (auto _ : state) engine::Engine::Step(kFrame);
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_BareEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // One core: the frame is single-threaded, and pinning keeps the scheduler from moving it mid-run.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    engine::RegisterSystems();
    bench::Initialize(&argc, argv);
    bench::RatioReporter reporter(
        {{"BM_SandboxFrame", "BM_BareEngineFrame", 0.0}},
        {{"BM_SandboxFrame", 1e6, "a sandbox frame (20 tumbling planks, 3 lights, the HUD; no drawing)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
