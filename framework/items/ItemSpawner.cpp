/*
 * Chooses pickup templates from a list, in order or at random, and spawns copies of them one at a
 * time. SpawnItems makes the whole choice at once and hands it to the Spawn routine, which waits
 * between items and calls SpawnOne to place each copy and set its lifetime.
 */
#include "framework/items/ItemSpawner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

namespace Vardex {

void ItemSpawner::Awake() {
    if (!m_Collider) m_Collider = GetComponent<engine::BoxCollider>();
}

void ItemSpawner::SpawnItems(int maxSpawnCount) {
    const float now = engine::Time::GameTime();
    // A call that comes too early is dropped, not queued. The delay runs from the accepted call,
    // not from the end of its routine.
    if (!(now > m_NextTimeCanSpawn) || !m_CanSpawn) return;
    m_NextTimeCanSpawn = now + m_CanSpawnDelay;

    const int entries = static_cast<int>(m_ItemsToSpawn.size());
    // The number of entries is a limit too: for amounts 2, 3 and 1 and a maximum of 5, count is 3,
    // and InOrder takes the first entry twice and the second once.
    const int count = std::clamp(maxSpawnCount, 0, entries);
    std::vector<engine::Ref<Vardex::ItemPickup>> pickups;
    pickups.reserve(static_cast<size_t>(count));
    if (m_SpawnType == ItemSpawnSuccesion::InOrder) {
        for (const ItemToSpawn& entry : m_ItemsToSpawn)
            for (int i = 0; i < entry.Amount && m_ItemsToSpawnCount < count; ++i, ++m_ItemsToSpawnCount)
                pickups.push_back(entry.ItemPickup);
    } else {
        for (int i = 0; i < count; ++i) {
            // Drawing from i upwards and swapping the result to place i keeps an entry from being
            // drawn twice in one call. The list itself stays reordered, and Amount plays no part
            // here.
            const int drawn = engine::Random::Range(i, entries);
            std::swap(m_ItemsToSpawn[static_cast<size_t>(i)], m_ItemsToSpawn[static_cast<size_t>(drawn)]);
            pickups.push_back(m_ItemsToSpawn[static_cast<size_t>(i)].ItemPickup);
            ++m_ItemsToSpawnCount;
        }
    }
    StartRoutine(Spawn(std::move(pickups)), "Spawn");
}

// The list is taken by value so that the routine owns it across its waits, after SpawnItems has
// returned.
engine::Routine ItemSpawner::Spawn(std::vector<engine::Ref<Vardex::ItemPickup>> pickups) {
    co_await engine::Seconds{m_InitialItemSpawnDelay};
    m_StartSpawnAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.Get());
    for (const engine::Ref<Vardex::ItemPickup>& pickup : pickups) {
        if (const Vardex::ItemPickup* original = pickup.Get()) SpawnOne(*original);
        co_await engine::Seconds{m_DelayBetweenItemSpawns};
    }
    if (OneTimeSpawn) m_CanSpawn = false;
    m_ItemsToSpawnCount = 0;
    m_EndSpawnAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.Get());
}

void ItemSpawner::SpawnOne(const Vardex::ItemPickup& pickup) {
    // Without the sign, a setting of -30 gives the same range as 30, from -30 to 30.
    const engine::Vector3 r{std::fabs(m_RandomRotation.x), std::fabs(m_RandomRotation.y),
                            std::fabs(m_RandomRotation.z)};
    const engine::Quaternion rotation = engine::Quaternion::Euler(
        engine::Random::Range(-r.x, r.x), engine::Random::Range(-r.y, r.y), engine::Random::Range(-r.z, r.z));
    engine::Vector3 position = GetTransform().Position();
    if (const engine::BoxCollider* box = m_Collider.Get()) {
        const engine::Bounds bounds = box->GetBounds();
        const engine::Vector3 low = bounds.Min(), high = bounds.Max();
        position = {engine::Random::Range(low.x, high.x), engine::Random::Range(low.y, high.y),
                    engine::Random::Range(low.z, high.z)};
    }
    if (Vardex::ItemPickup* spawned = engine::Instantiate(&pickup, position, rotation))
        spawned->DestroyAfter(m_ItemDestroyDelay);
    if (const engine::GameObject* effect = m_ParticleEffects.Get())
        engine::Instantiate(effect, position, rotation);
}

}  // namespace Vardex
