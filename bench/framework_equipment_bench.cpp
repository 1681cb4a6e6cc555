// Costs of a shot's looks: eight rays (a shotgun) announced to the gun's effects, which take tracers, a
// muzzle flash and a casing from their pools; the frames between shots are not timed. Once the pools are
// warm a shot makes no new pooled copies (goal: 0); heap allocations per shot are counted too (the
// casing's delayed ejection is a routine).

#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/PoolingManager.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/Gun.h"
#include "framework/equipment/GunVisualEffects.h"

#include "AllocationCounter.h"

namespace {

// Pooled copies made while the shots were measured, over every run.
long g_copiesMadeWhileMeasured = 0;

int PooledCopies(const engine::GameObject* const* templates, int count) {
    int copies = 0;
    for (int i = 0; i < count; ++i)
        if (Vardex::ObjectPool* pool =
                Vardex::PoolingManager::Instance()->GetPool(Vardex::GunVisualEffects::PoolId(templates[i])))
            copies += pool->CurrentSize();
    return copies;
}

void BM_ShotgunShotEffects(benchmark::State& state) {
    engine::detail::PhysicsWorld::Register();
    engine::Engine::Initialize();
    {
        engine::Prefab flash("Flash", [](engine::GameObject&) {});
        engine::Prefab tracer("Tracer", [](engine::GameObject&) {});
        engine::Prefab casing("Casing",
                              [](engine::GameObject& root) { root.AddComponent<engine::Rigidbody>(); });
        engine::GameObject::Create("Pools")->AddComponent<Vardex::PoolingManager>();
        engine::GameObject* rig = engine::GameObject::Create("FP Rig");
        engine::LogCapture quiet;  // the rig has no arm models
        auto* handler = rig->AddComponent<Vardex::EquipmentHandler>();
        handler->m_EquipmentSettings.Muzzle =
            &engine::GameObject::Create("Muzzle", &rig->GetTransform())->GetTransform();
        handler->m_EquipmentSettings.CasingEjection =
            &engine::GameObject::Create("Ejection", &rig->GetTransform())->GetTransform();
        engine::GameObject* weapon = engine::GameObject::Create("Shotgun", &rig->GetTransform());
        auto* gun = weapon->AddComponent<Vardex::Gun>();
        auto* effects = weapon->AddComponent<Vardex::GunVisualEffects>();
        effects->m_ParticleEffects.MuzzleFlash = flash.Root();
        effects->m_ParticleEffects.Tracer = tracer.Root();
        effects->m_CasingEjection.Casing = casing.Root();
        effects->m_CasingEjection.SpawnVelocity = {1.0f, 1.0f, 0.0f};
        effects->Initialize(*handler);
        const engine::GameObject* templates[] = {flash.Root(), tracer.Root(), casing.Root()};
        const engine::RaycastHit miss;
        auto shoot = [&] {
            for (int ray = 0; ray < 8; ++ray) gun->WeaponShoot.Send(miss);
        };
        // A pump-action cadence: half a second of frames between shots lets the pools take copies back.
        auto pump = [] {
            for (int frame = 0; frame < 30; ++frame) engine::Engine::Step(1.0f / 60.0f);
        };
        engine::Engine::Step(0.02f);
        for (int i = 0; i < 20; ++i) {  // warm: pools grown to what steady fire needs
            shoot();
            pump();
        }
        const int before = PooledCopies(templates, 3);
        long allocations = 0;
        for (auto _ : state) {
            const long start = g_allocations;
            shoot();
            allocations += g_allocations - start;
            state.PauseTiming();
            pump();
            state.ResumeTiming();
        }
        const int made = PooledCopies(templates, 3) - before;
        g_copiesMadeWhileMeasured += made;
        const double iterations = static_cast<double>(state.iterations());
        state.counters["allocs/shot"] = static_cast<double>(allocations) / iterations;
        state.counters["copies/shot"] = static_cast<double>(made) / iterations;
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_ShotgunShotEffects);

}  // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    bench::RatioReporter reporter({});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::PrintGoal(
        "Pooled copies made by shots once the pools are warm: " + std::to_string(g_copiesMadeWhileMeasured),
        "0", g_copiesMadeWhileMeasured == 0);
    benchmark::Shutdown();
}
