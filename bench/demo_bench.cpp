// The per-frame cost of the demonstration camera rigs: one engine frame with a rig that is being driven
// (keys held, the mouse dragging) against the same frame of the same small scene with no rig. Each
// benchmark counts heap allocations per frame (goal: 0 in steady state); the run ends with the ratio of
// each rig's frame to the bare frame.

#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "demo/ViewRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

#include "AllocationCounter.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;

// A floor with a collider (the top-down rig's ground ray hits it) and the scene's own camera.
void BuildScene() {
    engine::Engine::Initialize();
    engine::GameObject::Create("Floor")->AddComponent<engine::BoxCollider>(
        engine::Vector3::zero, engine::Vector3{40.0f, 1.0f, 40.0f});
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    engine::Input::Push(InputEvent::MouseMove({400.0f, 300.0f}));
    engine::Engine::StepFrames(3);
}

// Holds what each rig answers to: pan and turn keys, fly keys, a primary and a secondary button.
void DriveRigs() {
    for (const KeyCode key : {KeyCode::W, KeyCode::Q, KeyCode::F})
        engine::Input::Push(InputEvent::Key(true, key));
    engine::Input::Push(InputEvent::MouseButton(true, 0));
    engine::Input::Push(InputEvent::MouseButton(true, 1));
}

void RunFrames(benchmark::State& state) {
    engine::Engine::StepFrames(120);  // past first calls and first growth of every list
    const long start = g_allocations;
    float x = 400.0f;
    for (auto _ : state) {
        x = x > 500.0f ? 300.0f : x + 3.0f;
        engine::Input::Push(InputEvent::MouseMove({x, 300.0f}));
        engine::Engine::Step();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations - start) / static_cast<double>(state.iterations());
    engine::Engine::Shutdown();
}

void BM_BareFrame(benchmark::State& state) {
    BuildScene();
    DriveRigs();
    RunFrames(state);
}
BENCHMARK(BM_BareFrame);

void BM_RigFrame(benchmark::State& state) {
    BuildScene();
    Vardex::Demo::InstallViewRig(static_cast<Vardex::Demo::ViewRig>(state.range(0)));
    DriveRigs();
    RunFrames(state);
}
BENCHMARK(BM_RigFrame)
    ->Arg(static_cast<int>(Vardex::Demo::ViewRig::TopDown))
    ->Arg(static_cast<int>(Vardex::Demo::ViewRig::FreeFly))
    ->Arg(static_cast<int>(Vardex::Demo::ViewRig::Orbit));

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A driven rig adds well under a microsecond to a bare frame of about half a microsecond; the
    // top-down rig, which also casts one ground ray per frame, the most.
    bench::RatioReporter reporter({{"BM_RigFrame/0", "BM_BareFrame", 2.5},
                                   {"BM_RigFrame/1", "BM_BareFrame", 2.5},
                                   {"BM_RigFrame/2", "BM_BareFrame", 2.5}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
