// Costs of the physics module on a level of 200 static boxes and 50 rag dolls (11 bodies, 10 joints each):
// Physics::Raycast against a bare btCollisionWorld::rayTest doing the same result work, a 5 m sphere
// overlap, and one physics step with every rag doll awake. Heap allocations per call are counted (the
// engine's and Bullet's own allocator), and must be zero once warmed up.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "tests/engine/physics/RagDollScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rng.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

// ---- allocation counting ------------------------------------------------------------------------------

namespace {
void* CountedAlignedAlloc(size_t size, int alignment) {
    ++g_allocations;
    void* p = nullptr;
    if (posix_memalign(&p, static_cast<size_t>(alignment < 16 ? 16 : alignment), size) != 0) return nullptr;
    return p;
}
void CountedAlignedFree(void* p) {
    std::free(p);
}
void* CountedAlloc(size_t size) {
    ++g_allocations;
    return std::malloc(size);
}
void CountedFree(void* p) {
    std::free(p);
}
}  // namespace

namespace {

using namespace engine;

constexpr int kBoxes = 200;
constexpr int kRagDolls = 50;
constexpr float kStep = 0.02f;

struct Part {
    Rigidbody* body;
    Vector3 position;
    Quaternion rotation;
};

struct Level {
    std::vector<Part> parts;  // rag-doll bodies with their start poses
    std::vector<Ray> rays;
    std::vector<Vector3> centres;
};

// Pelvis, spine, head, two arms and two legs of two parts each, standing with the pelvis at `at`.
void RagDoll(const Vector3& at, Level& level) {
    GameObject* pelvis = testing::RagDollBuilder::Build(at);
    for (Rigidbody* body : pelvis->GetComponentsInChildren<Rigidbody>())
        level.parts.push_back({body, body->GetTransform().Position(), body->GetTransform().Rotation()});
}

Level& BuildLevel() {
    static Level level;
    detail::PhysicsWorld::Register();
    Engine::Initialize();
    level = Level{};
    Rng rng(7);
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform().SetPosition(Vector3{0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(Vector3::zero, Vector3{200, 1, 200});
    for (int i = 0; i < kBoxes - 1; ++i) {
        GameObject* box = GameObject::Create("Box");
        const float x = -76.0f + 8.0f * static_cast<float>(i % 20),
                    z = -36.0f + 8.0f * static_cast<float>(i / 20);
        const Vector3 size{rng.Range(1.0f, 4.0f), rng.Range(0.5f, 3.0f), rng.Range(1.0f, 4.0f)};
        box->GetTransform().SetPosition(Vector3{x, 0.5f * size.y, z});
        box->GetTransform().SetRotation(Quaternion::Euler(0, rng.Range(0.0f, 90.0f), 0));
        box->AddComponent<BoxCollider>(Vector3::zero, size);
    }
    for (int i = 0; i < kRagDolls; ++i)
        RagDoll(Vector3{-72.0f + 16.0f * static_cast<float>(i % 10), 2.0f,
                        -32.0f + 16.0f * static_cast<float>(i / 10)},
                level);
    for (int i = 0; i < 1024; ++i) {
        const Vector3 origin{rng.Range(-80.0f, 80.0f), rng.Range(0.3f, 2.5f), rng.Range(-40.0f, 40.0f)};
        const float yaw = rng.Range(0.0f, 360.0f);
        level.rays.emplace_back(origin,
                                Quaternion::Euler(rng.Range(-10.0f, 10.0f), yaw, 0) * Vector3::forward);
        level.centres.push_back(origin);
    }
    detail::PhysicsWorld::Get().Flush();
    return level;
}

void ResetRagDolls(Level& level) {
    for (const Part& p : level.parts) {
        p.body->GetTransform().SetPositionAndRotation(p.position, p.rotation);
        p.body->SetVelocity(Vector3::zero);
        p.body->SetAngularVelocity(Vector3::zero);
        p.body->WakeUp();
    }
}

void BM_PhysicsRaycast(benchmark::State& state) {
    Level& level = BuildLevel();
    RaycastHit hit;
    auto cast = [&](size_t n) {
        return Physics::Raycast(level.rays[n & 1023], hit, 50.0f, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore);
    };
    for (size_t w = 0; w < 2048; ++w) cast(w);  // warm-up
    // Counted over a plain loop: the benchmark's own bookkeeping allocates now and then.
    const long before = g_allocations;
    for (size_t w = 0; w < 10000; ++w) cast(w);
    const long allocations = g_allocations - before;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        hits += cast(i++);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["allocs_per_query"] = static_cast<double>(allocations) / 10000.0;
    Engine::Shutdown();
}
BENCHMARK(BM_PhysicsRaycast);

// The bare Bullet call with a callback doing what ours must do too: filter by layer mask, skip triggers,
// keep the closest hit with its normal, and name the collider hit.
struct BareClosest final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0 &&
               !(static_cast<btCollisionObject*>(proxy->m_clientObject)->getCollisionFlags() &
                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        collider = r.m_collisionObject->getUserPointer();
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    void* collider = nullptr;
};

void BM_BulletRayTest(benchmark::State& state) {
    Level& level = BuildLevel();
    btDiscreteDynamicsWorld& world = detail::PhysicsWorld::Get().Dynamics();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& ray = level.rays[i++ & 1023];
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        const Vector3 end = ray.GetPoint(50.0f);
        const btVector3 to(end.x, end.y, end.z);
        BareClosest callback(from, to);
        callback.m_collisionFilterMask = Physics::DefaultRaycastLayers;
        world.rayTest(from, to, callback);
        hits += callback.hasHit();
        benchmark::DoNotOptimize(callback.m_hitPointWorld);
        benchmark::DoNotOptimize(callback.collider);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    Engine::Shutdown();
}
BENCHMARK(BM_BulletRayTest);

void BM_OverlapSphere5m(benchmark::State& state) {
    Level& level = BuildLevel();
    std::vector<Collider*> found;
    auto overlap = [&](size_t n) {
        return Physics::OverlapSphereNonAlloc(level.centres[n & 1023], 5.0f, found);
    };
    for (size_t w = 0; w < 2048; ++w) overlap(w);
    const long before = g_allocations;
    for (size_t w = 0; w < 10000; ++w) overlap(w);
    const long allocations = g_allocations - before;
    size_t i = 0;
    long total = 0;
    for (auto _ : state) {
        total += overlap(i++);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["colliders_per_query"] =
        static_cast<double>(total) / static_cast<double>(state.iterations());
    state.counters["allocs_per_query"] = static_cast<double>(allocations) / 10000.0;
    Engine::Shutdown();
}
BENCHMARK(BM_OverlapSphere5m);

// One engine physics step (Bullet step, transform write-back, contact calls) with all 550 bodies awake: the
// rag dolls fall from standing and are put back every 60 steps, outside the timing.
void BM_PhysicsStep50RagDolls(benchmark::State& state) {
    Level& level = BuildLevel();
    detail::PhysicsWorld& world = detail::PhysicsWorld::Get();
    for (int w = 0; w < 120; ++w) world.PhysicsStep(kStep);
    ResetRagDolls(level);
    int n = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations;
        world.PhysicsStep(kStep);
        allocations += g_allocations - before;
        if (++n % 60 == 0) {
            state.PauseTiming();
            ResetRagDolls(level);
            state.ResumeTiming();
        }
    }
    state.counters["bodies"] = static_cast<double>(level.parts.size());
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Engine::Shutdown();
}
BENCHMARK(BM_PhysicsStep50RagDolls)->Unit(benchmark::kMillisecond);

// The same world stepped by Bullet alone: what the step above adds is transform write-back and contact calls.
void BM_BulletStep50RagDolls(benchmark::State& state) {
    Level& level = BuildLevel();
    detail::PhysicsWorld& world = detail::PhysicsWorld::Get();
    for (int w = 0; w < 120; ++w) world.PhysicsStep(kStep);
    ResetRagDolls(level);
    world.PhysicsStep(kStep);
    int n = 0;
    for (auto _ : state) {
        world.Dynamics().stepSimulation(kStep, 0, kStep);
        if (++n % 60 == 0) {
            state.PauseTiming();
            ResetRagDolls(level);
            world.PhysicsStep(kStep);
            state.ResumeTiming();
        }
    }
    Engine::Shutdown();
}
BENCHMARK(BM_BulletStep50RagDolls)->Unit(benchmark::kMillisecond);

// The same level once every rag doll has come to rest and fallen asleep: what settled rag dolls cost.
void BM_PhysicsStep50SleepingRagDolls(benchmark::State& state) {
    Level& level = BuildLevel();
    detail::PhysicsWorld& world = detail::PhysicsWorld::Get();
    int asleep = 0;
    for (int w = 0; w < 50 * 20 && asleep < static_cast<int>(level.parts.size()); ++w) {
        world.PhysicsStep(kStep);
        asleep = 0;
        for (const Part& p : level.parts) asleep += p.body->IsSleeping();
    }
    for (auto _ : state) world.PhysicsStep(kStep);
    state.counters["asleep"] = asleep;
    state.counters["bodies"] = static_cast<double>(level.parts.size());
    Engine::Shutdown();
}
BENCHMARK(BM_PhysicsStep50SleepingRagDolls)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    btAlignedAllocSetCustomAligned(CountedAlignedAlloc, CountedAlignedFree);
    bench::Initialize(&argc, argv);
    bench::RatioReporter reporter(
        {{"BM_PhysicsRaycast", "BM_BulletRayTest", 1.2},
         {"BM_PhysicsStep50RagDolls", "BM_BulletStep50RagDolls", 0},
         {"BM_PhysicsStep50SleepingRagDolls", "BM_PhysicsStep50RagDolls", 0}},
        {{"BM_PhysicsStep50RagDolls", 1e6, "physics step with 50 active rag dolls"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
