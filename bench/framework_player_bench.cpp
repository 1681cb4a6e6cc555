// Costs of the first-person player's per-step and per-frame work: the camera's eight springs against the
// same arithmetic written as a plain loop, and a whole player frame (input, movement on the capsule, look,
// camera springs, head bob) on a floor. Each benchmark counts heap allocations per iteration (goal: 0).

#include <benchmark/benchmark.h>

#include <array>

#include "RatioReporter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "framework/core/PlayerVitals.h"
#include "framework/player/FirstPersonCamera.h"
#include "framework/player/MouseLook.h"
#include "framework/player/PlayerMovement.h"
#include "framework/player/Spring.h"

#include "AllocationCounter.h"

namespace {

using engine::Vector3;

struct AllocationCounter {
    explicit AllocationCounter(benchmark::State& s) : state(s), start(g_allocations) {}
    ~AllocationCounter() {
        state.counters["allocs/iter"] =
            static_cast<double>(g_allocations - start) / static_cast<double>(state.iterations());
    }
    benchmark::State& state;
    long start;
};

// One physics step and one output of eight springs, each with a force spread over the coming steps.
void BM_EightSprings(benchmark::State& state) {
    engine::Engine::Initialize();
    engine::Transform& target = engine::GameObject::Create("Camera")->GetTransform();
    std::array<Vardex::Spring, 8> springs;
    for (Vardex::Spring& s : springs) {
        s = Vardex::Spring(Vardex::Spring::Type::AddToLocalPosition, &target);
        s.Adjust(Vardex::Spring::Data::Default());
    }
    int step = 0;
    {
        AllocationCounter count(state);
        for (auto _ : state) {
            if (++step % 16 == 0)
                for (Vardex::Spring& s : springs) s.AddForce(Vector3{0.1f, 0, 0}, 8);
            for (Vardex::Spring& s : springs) s.PhysicsStep();
            for (Vardex::Spring& s : springs) s.FrameStep();
            benchmark::DoNotOptimize(target.LocalPosition());
        }
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_EightSprings);

// The same arithmetic by hand: a value pulled toward rest, damped, written to the transform.
void BM_HandWrittenSprings(benchmark::State& state) {
    engine::Engine::Initialize();
    engine::Transform& target = engine::GameObject::Create("Camera")->GetTransform();
    struct Plain {
        Vector3 x, v;
    };
    std::array<Plain, 8> springs{};
    int step = 0;
    {
        AllocationCounter count(state);
        for (auto _ : state) {
            if (++step % 16 == 0)
                for (Plain& s : springs) s.v.x += 0.1f;
            for (Plain& s : springs) {
                s.v = (s.v - s.x * 0.1f) * 0.75f;
                s.x += s.v;
            }
            for (Plain& s : springs) target.SetLocalPosition(target.LocalPosition() + s.x);
            benchmark::DoNotOptimize(target.LocalPosition());
        }
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_HandWrittenSprings);

// A whole frame of a walking player at 60 frames per second.
void BM_PlayerFrame(benchmark::State& state) {
    engine::detail::PhysicsWorld::Register();
    engine::Engine::Initialize();
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->GetTransform().SetPosition(Vector3{0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{4000, 1, 4000});
    engine::GameObject* root = engine::GameObject::Create("Player");
    root->SetActive(false);
    auto* player = root->AddComponent<Vardex::Player>();
    root->AddComponent<engine::CharacterController>()->SetCenter(Vector3{0, 1, 0});
    root->AddComponent<Vardex::PlayerVitals>()->m_StaminaDepletionRate = 0.0f;
    root->AddComponent<Vardex::PlayerMovement>();
    engine::GameObject* lookRoot = engine::GameObject::Create("LookRoot", &root->GetTransform());
    engine::GameObject* camera = engine::GameObject::Create("Camera", &lookRoot->GetTransform());
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<Vardex::FirstPersonCamera>();
    auto* look = root->AddComponent<Vardex::MouseLook>();
    look->m_LookRoot = &lookRoot->GetTransform();
    root->SetActive(true);
    player->MoveInput.Set({0.3f, 1.0f});
    player->LookInput.Set({0.01f, 0});
    engine::Engine::StepFrames(120);  // warm: started, walking, lists and queries sized
    {
        AllocationCounter count(state);
        for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_PlayerFrame);

}  // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    // The spring primitive (force queue, finite guard, smoothing, typed output) within 4x of the bare
    // arithmetic.
    bench::RatioReporter reporter({{"BM_EightSprings", "BM_HandWrittenSprings", 4.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
