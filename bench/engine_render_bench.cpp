// Frame cost of the renderer under Mesa's software rasteriser at 1280 x 720: 500 meshes, 4 point lights
// and 2,000 particles, batched by material (5 materials) against the same scene with a material per mesh
// (what the frame costs without batching). Each frame is waited for on the GPU. Prints the draw calls and
// the heap allocations per frame (the renderer's goal is none).
//
// With --render-test it instead runs the renderer's test scene through the normal frame loop and its
// options (e.g. --render-test --seconds 2 --screenshot shot.png), to look at a build's picture.

#include <benchmark/benchmark.h>

#include <CLI/CLI.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/WindowedPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/UiBatch.h"

#include "AllocationCounter.h"

namespace {

using namespace engine;

constexpr int kMeshes = 500;
constexpr int kMaterials = 5;
constexpr int kParticles = 2000;
constexpr int kWidth = 1280, kHeight = 720;

std::unique_ptr<WindowedPlatform> g_platform;

void BuildScene(bool shareMaterials) {
    RenderSystem::Register();
    Engine::Initialize();
    Screen::SetSize(kWidth, kHeight);
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 12, -28});
    cam->GetTransform().LookAt({0, 0, 0});
    cam->AddComponent<Camera>()->farClipPlane = 200.0f;
    GameObject::Create("Sun")
        ->AddComponent<Light>(LightType::Directional)
        ->GetTransform()
        .SetEulerAngles({50, 30, 0});
    for (int i = 0; i < 4; ++i) {
        GameObject* l = GameObject::Create("Lamp");
        l->GetTransform().SetPosition({-12.0f + 8.0f * i, 2, 0});
        auto* light = l->AddComponent<Light>(LightType::Point);
        light->range = 8.0f;
        light->color = Color(1.0f, 0.7f + 0.1f * i, 0.5f);
    }
    const MeshPtr cube = PrimitiveMeshes::Cube();
    std::vector<MaterialPtr> shared;
    for (int m = 0; m < kMaterials; ++m)
        shared.push_back(
            std::make_shared<Material>("m" + std::to_string(m), Color(0.2f * m, 0.5f, 1.0f - 0.2f * m)));
    for (int i = 0; i < kMeshes; ++i) {
        GameObject* go = GameObject::Create("Prop");
        go->GetTransform().SetPosition({(i % 25) * 1.4f - 17.0f, 0.5f, (i / 25) * 1.4f - 12.0f});
        go->GetTransform().SetEulerAngles({0, i * 7.0f, 0});
        go->AddComponent<MeshFilter>()->SetMesh(cube);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(shareMaterials ? shared[i % kMaterials]
                                            : std::make_shared<Material>(*shared[i % kMaterials]));
    }
    for (int s = 0; s < 4; ++s) {
        GameObject* fx = GameObject::Create("Sparks");
        fx->GetTransform().SetPosition({-9.0f + 6.0f * s, 3, -4});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->looping = false;
        ps->rateOverTime = 0;
        ps->startLifetime = 1e6f;
        ps->startSpeed = FloatRange(0.05f, 0.3f);
        ps->startSize = 0.2f;
        ps->maxParticles = kParticles / 4;
        ps->shape.shapeType = ParticleShapeType::Sphere;
        ps->bursts.push_back({0.0f, kParticles / 4, kParticles / 4, 1, 0.01f});
    }
}

void RunFrames(benchmark::State& state, bool shareMaterials) {
    if (!g_platform) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    BuildScene(shareMaterials);
    for (int i = 0; i < 5; ++i) Engine::Step();  // warm: uploads, glyphs, first layouts
    g_platform->Device().Finish();
    const long before = g_allocations.load();
    for (auto _ : state) {
        Engine::Step();
        g_platform->Device().Finish();
    }
    const long allocations = g_allocations.load() - before;
    const RenderStats& s = RenderSystem::Get().Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["particles"] = s.particlesDrawn;
    state.counters["renderers"] = s.renderersDrawn;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    Engine::Shutdown();
}

void BM_Frame_Batched(benchmark::State& state) {
    RunFrames(state, true);
}
void BM_Frame_MaterialPerMesh(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_Frame_Batched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_MaterialPerMesh)->Unit(benchmark::kMillisecond);

int RenderTest(int argc, char** argv) {
    RunOptions options;
    CLI::App cli{"The renderer's test scene"};
    bool renderTest = false;
    cli.add_flag("--render-test", renderTest, "Show the renderer's test scene");
    AddCommonOptions(cli, options, false);
    if (const int code = ParseCommandLine(cli, argc, argv); code >= 0) return code;
    return Run(options, [] { RenderTestScene::Build(); });
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--render-test") == 0) return RenderTest(argc, argv);
    bench::Initialize(&argc, argv);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    g_platform = WindowedPlatform::CreateOffscreen(kWidth, kHeight);
    if (g_platform) {
        g_platform->Attach();
        std::printf("renderer: %s\n", g_platform->Device().Description().c_str());
    }
    bench::RatioReporter reporter({{"BM_Frame_Batched", "BM_Frame_MaterialPerMesh", 1.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_platform.reset();
    return 0;
}
