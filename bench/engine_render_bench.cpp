// Frame cost of the renderer under Mesa's software rasteriser at 1280 x 720: 500 meshes, 4 point lights
// and 2,000 particles, batched by material (5 materials) against the same scene with a material per mesh
// (what the frame costs without batching). Each frame is waited for on the GPU. Prints the draw calls and
// the heap allocations per frame (the renderer's goal is none).
//
// The moving-scene benchmarks: 500 spheres of 768 triangles (5 materials), 50 of them moving every frame,
// the sun casting shadows. BM_RendererCpu_PerCamera is the renderer's CPU work for one camera and frame
// without a GPU (the batcher following the renderers, the shadow casters and the camera's draw list; goal
// under 0.3 ms); BM_Frame_Movers is that scene's whole frame on the GPU (shadows off; the Shadowed variant
// with them) with the draw calls and bytes uploaded per frame; BM_Frame_PlainDrawPerMesh draws the same
// spheres with one plain GL draw per mesh (a model matrix and colour per draw, nothing else) as the baseline.
//
// With --render-test it instead runs the renderer's test scene through the normal frame loop and its
// options (e.g. --render-test --seconds 2 --screenshot shot.png), to look at a build's picture.

#include <benchmark/benchmark.h>

#include <CLI/CLI.hpp>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RatioReporter.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlProgram.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ShadowCascade.h"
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
// Split evenly over four particle systems, 500 each; a count that 4 does not divide would lose the
// remainder.
constexpr int kParticles = 2000;
constexpr int kWidth = 1280, kHeight = 720;

// Owns the GL context shared by the GPU benchmarks. It stays null when no context could be made,
// and those benchmarks then skip themselves with an error.
std::unique_ptr<WindowedPlatform> g_platform;

// A fresh engine with the scenes' camera over the field and the sun.
std::pair<Camera*, Light*> BeginScene() {
    // Every benchmark that gets this far must end with Engine::Shutdown, so that the next one
    // starts from an empty engine.
    RenderSystem::Register();
    Engine::Initialize();
    // The same size as the offscreen surface and the plain baseline's viewport, so the compared
    // frames cover equally many pixels.
    Screen::SetSize(kWidth, kHeight);
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 12, -28});
    cam->GetTransform().LookAt({0, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 200.0f;
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>(LightType::Directional);
    sun->GetTransform().SetEulerAngles({50, 30, 0});
    return {camera, sun};
}

// Builds the same picture either way: only the number of distinct Material objects changes, 5 when
// shared and 500 when not, so a difference in frame time comes from batching.
void BuildScene(bool shareMaterials) {
    BeginScene();
    for (int i = 0; i < 4; ++i) {
        GameObject* l = GameObject::Create("Lamp");
        l->GetTransform().SetPosition({-12.0f + 8.0f * i, 2, 0});
        auto* light = l->AddComponent<Light>(LightType::Point);
        light->range = 8.0f;
        light->color = Color(1.0f, 0.7f + 0.1f * i, 0.5f);
    }
    const MeshPtr cube = PrimitiveMeshes::Cube();
    std::vector<MaterialPtr> shared;
    // Red rises and blue falls with m: material 0 is (0, 0.5, 1) and material 4 is (0.8, 0.5,
    // 0.2).
    for (int m = 0; m < kMaterials; ++m)
        shared.push_back(
            std::make_shared<Material>("m" + std::to_string(m), Color(0.2f * m, 0.5f, 1.0f - 0.2f * m)));
    for (int i = 0; i < kMeshes; ++i) {
        GameObject* go = GameObject::Create("Prop");
        // The integer division picks the row: mesh 27 is in column 2 of row 1, at x = 2.8 - 17 =
        // -14.2 and z = 1.4 - 12 = -10.6.
        go->GetTransform().SetPosition({(i % 25) * 1.4f - 17.0f, 0.5f, (i / 25) * 1.4f - 12.0f});
        go->GetTransform().SetEulerAngles({0, i * 7.0f, 0});
        go->AddComponent<MeshFilter>()->SetMesh(cube);
        auto* r = go->AddComponent<MeshRenderer>();
        // Neighbours get different materials, 100 meshes to each colour. The unshared case copies
        // the material, which keeps the colour but gives each mesh an object of its own.
        r->SetSharedMaterial(shareMaterials ? shared[i % kMaterials]
                                            : std::make_shared<Material>(*shared[i % kMaterials]));
    }
    for (int s = 0; s < 4; ++s) {
        GameObject* fx = GameObject::Create("Sparks");
        fx->GetTransform().SetPosition({-9.0f + 6.0f * s, 3, -4});
        auto* ps = fx->AddComponent<ParticleSystem>();
        // These settings keep the particle count constant while frames are timed: no continuous
        // emission, one burst of 500 at time 0 that fills maxParticles, and a lifetime of a
        // million seconds, so that none expires during a run.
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

// The check for a context comes before the engine is started, so the early return has nothing to
// shut down.
void RunFrames(benchmark::State& state, bool shareMaterials) {
    if (!g_platform) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    BuildScene(shareMaterials);
    for (int i = 0; i < 5; ++i) Engine::Step();  // warm: uploads, glyphs, first layouts
    // Drains the GPU work of the warm-up frames, which the first timed frame would otherwise wait
    // for.
    g_platform->Device().Finish();
    const long before = g_allocations.load();
    for (auto _ : state) {
        Engine::Step();
        // GL calls may return before the GPU has done the work, so without this wait inside the
        // loop the time would be mostly that of submitting the frame.
        g_platform->Device().Finish();
    }
    // Taken before the counters are filled in, since adding entries to state.counters allocates
    // too.
    const long allocations = g_allocations.load() - before;
    // A reference into the render system, so the values have to be copied out before
    // Engine::Shutdown.
    const RenderStats& s = RenderSystem::Get().Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["particles"] = s.particlesDrawn;
    state.counters["renderers"] = s.renderersDrawn;
    // kAvgIterations divides the total by the number of iterations: 600 allocations over 300
    // frames are shown as 2.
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

// Must divide kMeshes for the count to come out exactly: 500 / 50 makes every tenth sphere a
// mover, while 60 would give a step of 8 and 63 movers.
constexpr int kMovers = 50;

// The scene shared by the CPU, batched and plain benchmarks. Build starts the engine and must come
// first, then Move is called once per frame. It has no destructor that stops the engine: the
// benchmark calls Engine::Shutdown itself and must not use the pointers after that.
struct MovingScene {
    Camera* camera = nullptr;
    Light* sun = nullptr;
    std::vector<Transform*> movers;
    std::vector<Transform*> all;
    // Kept beside the materials for the plain baseline, which sets colours as uniforms: the sphere
    // at all[i] has colors[i % kMaterials].
    std::vector<Color> colors;
    MeshPtr sphere;
    int frame = 0;

    void Build() {
        std::tie(camera, sun) = BeginScene();
        // 24 x 16 quads of two triangles each; the 500 spheres together hold 384,000 triangles.
        sphere = PrimitiveMeshes::Sphere(24, 16);  // 768 triangles
        std::vector<MaterialPtr> shared;
        for (int m = 0; m < kMaterials; ++m) {
            colors.emplace_back(0.2f * m, 0.5f, 1.0f - 0.2f * m);
            shared.push_back(std::make_shared<Material>("m" + std::to_string(m), colors.back()));
        }
        for (int i = 0; i < kMeshes; ++i) {
            GameObject* go = GameObject::Create("Ball");
            go->GetTransform().SetPosition({(i % 25) * 1.4f - 17.0f, 0.5f, (i / 25) * 1.4f - 12.0f});
            go->AddComponent<MeshFilter>()->SetMesh(sphere);
            go->AddComponent<MeshRenderer>()->SetSharedMaterial(shared[i % kMaterials]);
            all.push_back(&go->GetTransform());
            // Picks spheres 0, 10, 20 and so on. As 10 is a multiple of kMaterials, all the movers
            // share material 0.
            if (i % (kMeshes / kMovers) == 0) movers.push_back(&go->GetTransform());
        }
    }

    // Sets each mover's height from the frame number instead of adding to it, so nothing drifts
    // however long a run lasts. Heights stay between 0.1 and 0.9, a cycle takes about 126 frames,
    // and each mover is one radian ahead of the one before.
    void Move() {
        ++frame;
        for (size_t i = 0; i < movers.size(); ++i) {
            Vector3 p = movers[i]->Position();
            p.y = 0.5f + 0.4f * std::sin(frame * 0.05f + static_cast<float>(i));
            movers[i]->SetPosition(p);
        }
    }
};

// Needs no GL context, so unlike the frame benchmarks it does not check g_platform and still runs
// when none could be made.
void BM_RendererCpu_PerCamera(benchmark::State& state) {
    MovingScene scene;
    scene.Build();
    SceneBatcher& batcher = RenderSystem::Get().Batcher();
    const Camera& camera = *scene.camera;
    // One frame's CPU work in order: the batcher takes in the moved transforms before the shadow
    // casters and the draw list are built from it. Nothing is uploaded, so the result of TakeDirty
    // is dropped.
    const auto frame = [&] {
        scene.Move();
        batcher.Update();
        const ShadowCascade cascade = ShadowCascade::Fit(camera, scene.sun->GetTransform().Forward(),
                                                         QualitySettings::ShadowDistance(), 2048, 60.0f);
        batcher.BuildShadowCasters(cascade.viewProjection, camera.cullingMask);
        batcher.BuildDrawList(camera.ViewProjectionMatrix(), camera.cullingMask);
        batcher.TakeDirty();
    };
    for (int i = 0; i < SceneBatcher::kSettleFrames + 5; ++i) frame();  // the still ones are baked
    for (auto _ : state) frame();
    // Both counters describe the batcher after the last frame and are not averages.
    state.counters["baked"] = batcher.BakedCount();
    state.counters["draws"] = static_cast<double>(batcher.Draws().size() + batcher.StaticBatches().size());
    Engine::Shutdown();
}
BENCHMARK(BM_RendererCpu_PerCamera)->Unit(benchmark::kMicrosecond);

void RunMovers(benchmark::State& state, ShadowQuality shadows) {
    if (!g_platform) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // The setting is static and is made before Build starts the engine. It is put to High at the
    // end, so that an Off run does not change the benchmarks after it.
    QualitySettings::SetShadows(shadows);
    MovingScene scene;
    scene.Build();
    // Longer than the five frames of RunFrames: the still spheres must have settled into baked
    // batches first, or the timed frames would include that one-off work.
    for (int i = 0; i < SceneBatcher::kSettleFrames + 5; ++i) {
        scene.Move();
        Engine::Step();
    }
    g_platform->Device().Finish();
    const long before = g_allocations.load();
    long long uploaded = 0;
    for (auto _ : state) {
        // Moving the spheres is timed here and in the plain baseline alike, so it does not tilt
        // the comparison.
        scene.Move();
        Engine::Step();
        g_platform->Device().Finish();
        // Summed frame by frame because the statistics are read anew after each step; the draw
        // calls below are those of the last frame only.
        uploaded += RenderSystem::Get().Stats().bytesUploaded;
    }
    const RenderStats& s = RenderSystem::Get().Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["bytes_uploaded"] =
        benchmark::Counter(static_cast<double>(uploaded), benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    Engine::Shutdown();
    QualitySettings::SetShadows(ShadowQuality::High);
}

// Without shadows, to compare with the plain baseline; with them, what the shadow pass adds.
void BM_Frame_Movers(benchmark::State& state) {
    RunMovers(state, ShadowQuality::Off);
}
void BM_Frame_MoversShadowed(benchmark::State& state) {
    RunMovers(state, ShadowQuality::High);
}
BENCHMARK(BM_Frame_Movers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_MoversShadowed)->Unit(benchmark::kMillisecond);

// The baseline: the same spheres, each its own glDrawElements with a model matrix and colour, from one
// mesh buffer; a plain lit shader and no shadows, post-processing or UI.
const char* const kPlainVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";
const char* const kPlainFragment = R"(
in vec3 vNormal;
uniform vec3 uColor;
uniform vec3 uSun;
out vec4 fragColor;
void main() {
    fragColor = vec4(uColor * (0.3 + max(dot(normalize(vNormal), -uSun), 0.0)), 1.0);
}
)";

void BM_Frame_PlainDrawPerMesh(benchmark::State& state) {
    if (!g_platform) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    MovingScene scene;
    scene.Build();
    // Destroyed when the function returns, while the context is still there, since g_platform
    // lives until the end of main.
    GlProgram program;
    if (!program.Build("plain", kPlainVertex, kPlainFragment, false)) {
        state.SkipWithError("the plain shader does not build");
        // Build has already started the engine, so this early exit has to stop it, unlike the one
        // above.
        Engine::Shutdown();
        return;
    }
    const Mesh& mesh = *scene.sphere;
    // Position and normal interleaved, six floats or 24 bytes a vertex. The mesh must have a
    // normal for every vertex, as both are read with the same index.
    std::vector<float> vertices;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 &p = mesh.vertices[i], &n = mesh.normals[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    unsigned vao = 0, buffers[2] = {};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array object records this binding, so it must be bound already; later frames bind
    // only the vertex array and get the indices with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    // Normals start after the three position floats, 12 bytes into each 24-byte vertex.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    const int viewProj = program.Uniform("uViewProj"), model = program.Uniform("uModel"),
              color = program.Uniform("uColor"), sun = program.Uniform("uSun");
    const auto frame = [&] {
        scene.Move();
        // The state is set in full each frame, because other benchmarks may have left the shared
        // context in a different one.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // GL takes counter-clockwise triangles as front faces by default; with the engine's
        // clockwise meshes, culling would then remove the side towards the camera.
        glFrontFace(GL_CW);
        program.Use();
        // The address is used within the same statement, so a matrix returned by value lives until
        // the call is done. Storing the pointer for later would not be safe.
        glUniformMatrix4fv(viewProj, 1, GL_FALSE, &scene.camera->ViewProjectionMatrix().ToGlm()[0][0]);
        const Vector3 d = scene.sun->GetTransform().Forward();
        glUniform3f(sun, d.x, d.y, d.z);
        glBindVertexArray(vao);
        for (size_t i = 0; i < scene.all.size(); ++i) {
            const Color& c = scene.colors[i % kMaterials];
            glUniform3f(color, c.r, c.g, c.b);
            glUniformMatrix4fv(model, 1, GL_FALSE, &scene.all[i]->LocalToWorldMatrix().ToGlm()[0][0]);
            // The count is in indices, not triangles: 768 x 3 = 2304 per sphere.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.triangles.size()), GL_UNSIGNED_INT,
                           nullptr);
        }
        // Waits for the GPU as Device().Finish() does in the engine's frames, so that both times
        // include the drawing.
        glFinish();
    };
    for (int i = 0; i < 5; ++i) frame();
    for (auto _ : state) frame();
    state.counters["draw_calls"] = static_cast<double>(scene.all.size());
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glBindVertexArray(0);
    Engine::Shutdown();
}
BENCHMARK(BM_Frame_PlainDrawPerMesh)->Unit(benchmark::kMillisecond);

// The flag was already found by main and its value is not read here, but it must be declared or
// the parser would reject it as unknown. ParseCommandLine gives a negative value to carry on;
// anything else is the exit code.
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
    // Looked for before the benchmark library sees the arguments and before the offscreen driver
    // is chosen, so the test scene starts with neither set up.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--render-test") == 0) return RenderTest(argc, argv);
    bench::Initialize(&argc, argv);
    // The final 0 keeps a driver already set in the environment. SDL reads the variable when video
    // starts, so this must come before CreateOffscreen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    g_platform = WindowedPlatform::CreateOffscreen(kWidth, kHeight);
    if (g_platform) {
        g_platform->Attach();
        std::printf("renderer: %s\n", g_platform->Device().Description().c_str());
    }
    // The names must match the registered functions exactly. The limit of 1.0 asks that batching
    // cost no more than a material per mesh; 0.3e6 is in nanoseconds, 0.3 ms, although that
    // benchmark displays microseconds.
    bench::RatioReporter reporter(
        {{"BM_Frame_Batched", "BM_Frame_MaterialPerMesh", 1.0},
         {"BM_Frame_Movers", "BM_Frame_PlainDrawPerMesh", 0},
         {"BM_Frame_MoversShadowed", "BM_Frame_PlainDrawPerMesh", 0}},
        {{"BM_RendererCpu_PerCamera", 0.3e6, "renderer CPU per camera and frame, 500 spheres, 50 moving"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Released here and not left to static destruction, whose order against the statics of other
    // libraries is not fixed.
    g_platform.reset();
    return 0;
}
