// The animators' frame: 100 animators with 3 layers and 20 curves each (7, 7 and 6 over the layers, on the
// same bones, so the layers blend), against a plain loop that evaluates the same curves and writes the
// same bones with no state machine, blending or events. A heavier run gives every layer 20 curves (60 an
// animator). Goal: under 0.2 ms a frame on one core, and no heap allocation per frame once running.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "RatioReporter.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"

#include "AllocationCounter.h"

namespace {

using namespace engine;

constexpr int kAnimators = 100;
constexpr int kLayers = 3;
constexpr int kBones = 4;
constexpr float kFrame = 1.0f / 60.0f;
const char* const kBoneNames[kBones] = {"Spine", "Head", "ArmL", "ArmR"};

// Hears the clips' footstep so events cost what they cost in the game.
class Feet : public Behaviour {
public:
    int steps = 0;
    void Step() { ++steps; }
};
const bool kFeetRegistered = Messages::Register<&Feet::Step>("Step");

AnimationCurve Wave(float amplitude, float phase) {
    return AnimationCurve{Keyframe{0.0f, phase}, Keyframe{0.25f, amplitude}, Keyframe{0.5f, -phase},
                          Keyframe{0.75f, -amplitude}, Keyframe{1.0f, phase}};
}

// Up to 20 curves: position x, y, z and Euler x, y of each of the 4 bones, bone by bone.
std::shared_ptr<AnimationClip> LayerClip(int layer, int curves = 20) {
    auto clip = std::make_shared<AnimationClip>("Layer" + std::to_string(layer));
    clip->SetLoop(true);
    clip->SetLength(1.0f);
    const float a = 0.1f * static_cast<float>(layer + 1);
    const AnimatedProperty channels[5] = {
        AnimatedProperty::LocalPositionX, AnimatedProperty::LocalPositionY, AnimatedProperty::LocalPositionZ,
        AnimatedProperty::LocalEulerAnglesX, AnimatedProperty::LocalEulerAnglesY};
    for (int i = 0; i < curves; ++i) {
        const float scale = i % 5 < 3 ? a : 25.0f * a;
        clip->SetCurve(kBoneNames[i / 5], channels[i % 5], Wave(scale, 0.01f * static_cast<float>(i % 5)));
    }
    clip->AddEvent(0.5f, "Step");
    return clip;
}

std::shared_ptr<AnimatorController> Controller(int curvesPerAnimator) {
    auto c = std::make_shared<AnimatorController>("Bench");
    c->AddFloat("Speed", 1.0f);
    for (int l = 0; l < kLayers; ++l) {
        AnimatorControllerLayer& layer = c->AddLayer("Layer" + std::to_string(l), l == 0 ? 1.0f : 0.5f);
        const int curves = curvesPerAnimator / kLayers + (l < curvesPerAnimator % kLayers ? 1 : 0);
        AnimatorState& state = c->AddState(layer, "Play", LayerClip(l, curves));
        state.speedParameter = "Speed";
    }
    c->Finalize();
    return c;
}

struct Scene {
    std::vector<Animator*> animators;
    std::vector<Transform*> bones;  // kBones per animator
};

Scene Build(int curvesPerAnimator = kLayers * 20) {
    Scene scene;
    auto controller = Controller(curvesPerAnimator);
    for (int i = 0; i < kAnimators; ++i) {
        GameObject* root = GameObject::Create("Rig");
        root->AddComponent<Feet>();
        for (const char* bone : kBoneNames)
            scene.bones.push_back(&GameObject::Create(bone, &root->GetTransform())->GetTransform());
        scene.animators.push_back(root->AddComponent<Animator>(controller));
    }
    return scene;
}

// Argument: curves per animator.
void BM_AnimatorFrame(benchmark::State& state) {
    AnimatorSystem::Register();
    Engine::Initialize();
    const int curves = static_cast<int>(state.range(0));
    Scene scene = Build(curves);
    AnimatorSystem& system = AnimatorSystem::Get();
    for (int i = 0; i < 120; ++i) system.Advance(kFrame);  // bound, buffers grown
    const long before = g_allocations;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) system.Advance(kFrame);
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs_per_frame"] = static_cast<double>(g_allocations - before) / frames;
    state.counters["curves_per_frame"] = kAnimators * curves;
    state.counters["under_0.2ms"] = spent.count() / frames < 0.2 ? 1.0 : 0.0;
    Engine::Shutdown();
}
BENCHMARK(BM_AnimatorFrame)->Arg(kLayers * 20)->Arg(20)->Unit(benchmark::kMicrosecond);

// The same curves evaluated at the same times and written straight to the same bones, the last layer's
// value winning (no blending, no state machine, no events). Argument: curves per animator.
void BM_PlainCurveLoop(benchmark::State& state) {
    AnimatorSystem::Register();
    Engine::Initialize();
    const int curvesPerAnimator = static_cast<int>(state.range(0));
    Scene scene = Build(curvesPerAnimator);
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (int l = 0; l < kLayers; ++l)
        clips.push_back(
            LayerClip(l, curvesPerAnimator / kLayers + (l < curvesPerAnimator % kLayers ? 1 : 0)));
    float time = 0.0f;
    for (auto _ : state) {
        time += kFrame;
        if (time >= 1.0f) time -= 1.0f;
        for (int a = 0; a < kAnimators; ++a) {
            float pose[kBones][5] = {};
            bool touched[kBones] = {};
            for (const auto& clip : clips) {
                const auto& curves = clip->Curves();
                for (size_t i = 0; i < curves.size(); ++i) {
                    pose[i / 5][i % 5] = curves[i].curve.Evaluate(time);
                    touched[i / 5] = true;
                }
            }
            for (int b = 0; b < kBones; ++b) {
                if (!touched[b]) continue;
                Transform* bone = scene.bones[static_cast<size_t>(a * kBones + b)];
                bone->SetLocalPosition({pose[b][0], pose[b][1], pose[b][2]});
                bone->SetLocalRotation(Quaternion::Euler(pose[b][3], pose[b][4], 0.0f));
            }
        }
        benchmark::ClobberMemory();
    }
    Engine::Shutdown();
}
BENCHMARK(BM_PlainCurveLoop)->Arg(kLayers * 20)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    bench::RatioReporter reporter({{"BM_AnimatorFrame/20", "BM_PlainCurveLoop/20", 2.5},
                                   {"BM_AnimatorFrame/60", "BM_PlainCurveLoop/60", 2.5}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
