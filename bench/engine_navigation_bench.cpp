// Navigation costs on a 60 x 60 m level with obstacles: 50 agents chasing a point that moves every frame
// (each agent retargets every frame, then the crowd advances), the retargeting alone against planning a
// fresh Detour path per agent per frame, and the time to bake the level.

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <cmath>
#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rng.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"

#include "AllocationCounter.h"

namespace {

using namespace engine;

constexpr int kAgents = 50;
constexpr float kFrame = 1.0f / 60.0f;

NavMeshGeometry Level() {
    NavMeshGeometry g;
    g.AddBox(Bounds(Vector3(0, -0.1f, 0), Vector3(60, 0.2f, 60)), Matrix4x4::identity, NavArea::Walkable);
    // A grid of 16 crates and four long walls with gaps.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            g.AddBox(Bounds(Vector3(-21.0f + 14.0f * i, 1, -21.0f + 14.0f * j), Vector3(4, 2, 4)),
                     Matrix4x4::identity, NavArea::Walkable);
    g.AddBox(Bounds(Vector3(-14, 1.5f, 0), Vector3(18, 3, 1)), Matrix4x4::identity, NavArea::Walkable);
    g.AddBox(Bounds(Vector3(14, 1.5f, 0), Vector3(18, 3, 1)), Matrix4x4::identity, NavArea::Walkable);
    g.AddBox(Bounds(Vector3(0, 1.5f, -14), Vector3(1, 3, 18)), Matrix4x4::identity, NavArea::Walkable);
    g.AddBox(Bounds(Vector3(0, 1.5f, 14), Vector3(1, 3, 18)), Matrix4x4::identity, NavArea::Walkable);
    return g;
}

// The chased point: a 15 m circle at 1.5 m/s.
Vector3 TargetAt(int frame) {
    const float angle = 0.1f * kFrame * static_cast<float>(frame);
    return Vector3(15.0f * std::cos(angle), 0, 15.0f * std::sin(angle));
}

// Agents spread over the level, each on the surface.
std::vector<Vector3> Starts(const NavMesh& mesh) {
    std::vector<Vector3> out;
    Rng rng(7);
    NavMeshHit hit;
    while (static_cast<int>(out.size()) < kAgents) {
        const Vector3 p(rng.Range(-28.0f, 28.0f), 0, rng.Range(-28.0f, 28.0f));
        if (mesh.SamplePosition(p, hit, 0.5f) && hit.distance < 0.2f) out.push_back(hit.position);
    }
    return out;
}

// A level with 50 chasing agents, their first plans made.
class ChaseScene {
public:
    ChaseScene() {
        detail::PhysicsWorld::Register();
        NavigationSystem::Register();
        Engine::Initialize();
        auto mesh = std::make_shared<NavMesh>();
        mesh->Bake(Level(), {});
        NavigationSystem::Get().SetNavMesh(mesh);
        for (const Vector3& p : Starts(*mesh)) {
            GameObject* go = GameObject::Create("Zombie");
            go->GetTransform().SetPosition(p);
            NavMeshAgent* a = go->AddComponent<NavMeshAgent>();
            a->speed = 2.0f;
            a->stoppingDistance = 1.0f;
            a->radius = 0.4f;
            agents_.push_back(a);
        }
        while (frame_ < 60) {
            Retarget();
            Engine::Step(kFrame);
        }
    }
    ~ChaseScene() { Engine::Shutdown(); }

    void Retarget() {
        const Vector3 target = TargetAt(frame_++);
        for (NavMeshAgent* a : agents_) a->SetDestination(target);
    }

private:
    std::vector<NavMeshAgent*> agents_;
    int frame_ = 0;
};

// A whole frame: every agent retargets, then the crowd advances.
void BM_ChaseFrame(benchmark::State& state) {
    ChaseScene scene;
    const long before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        scene.Retarget();
        Engine::Step(kFrame);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before) /
        static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.SetLabel("50 agents, goal < 0.3 ms per frame");
}
BENCHMARK(BM_ChaseFrame)->Unit(benchmark::kMillisecond);

// Only the 50 SetDestination calls of each frame (the crowd still advances between them, untimed).
void BM_Retarget50(benchmark::State& state) {
    ChaseScene scene;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Retarget();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        Engine::Step(kFrame);
    }
    state.SetLabel("50 SetDestination calls");
}
BENCHMARK(BM_Retarget50)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_DetourFindPathPerAgentFrame(benchmark::State& state) {
    NavMesh mesh;
    mesh.Bake(Level(), {});
    const std::vector<Vector3> starts = Starts(mesh);
    dtNavMeshQuery& query = *mesh.Query();
    const dtQueryFilter& filter = mesh.Filter();
    const Vector3 e = mesh.SnapExtents();
    const float ext[3] = {e.x, e.y, e.z};
    std::vector<dtPolyRef> path(NavMesh::kMaxPathPolygons);
    int frame = 60;
    for (auto _ : state) {
        const Vector3 target = TargetAt(frame++);
        const float end[3] = {target.x, target.y, target.z};
        for (const Vector3& s : starts) {
            const float start[3] = {s.x, s.y, s.z};
            dtPolyRef startRef = 0, endRef = 0;
            float startPos[3], endPos[3];
            query.findNearestPoly(start, ext, &filter, &startRef, startPos);
            query.findNearestPoly(end, ext, &filter, &endRef, endPos);
            int count = 0;
            query.findPath(startRef, endRef, startPos, endPos, &filter, path.data(), &count,
                           NavMesh::kMaxPathPolygons);
            benchmark::DoNotOptimize(count);
        }
    }
    state.SetLabel("50 findPath calls per frame");
}
BENCHMARK(BM_DetourFindPathPerAgentFrame)->Unit(benchmark::kMillisecond);

void BM_BakeLevel60x60(benchmark::State& state) {
    const NavMeshGeometry level = Level();
    for (auto _ : state) {
        NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Bake(level, {}));
    }
    state.SetLabel("goal < 50 ms");
}
BENCHMARK(BM_BakeLevel60x60)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    // Retargeting should be several times cheaper than planning afresh: at most a third of the cost.
    bench::RatioReporter reporter({{"BM_Retarget50/manual_time", "BM_DetourFindPathPerAgentFrame", 0.33},
                                   {"BM_ChaseFrame", "BM_DetourFindPathPerAgentFrame", 0.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
