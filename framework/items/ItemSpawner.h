#pragma once
// Scatters pickups at random points of its box collider (the spawn volume), one after another, when a
// scene event calls SpawnItems. It then cools down for m_CanSpawnDelay seconds, or stops for good after
// its first run with OneTimeSpawn. Each spawned pickup destroys itself after m_ItemDestroyDelay.
//
//   spawner->m_ItemsToSpawn = {{roundsTemplate, 2}, {bandageTemplate, 1}};
//   spawner->SpawnItems(3);   // at most one pickup per entry is asked for

#include <limits>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "framework/core/SoundPlayer.h"
#include "framework/items/ItemPickup.h"

namespace Vardex {

class ItemSpawner : public engine::Behaviour {
public:
    enum class ItemSpawnSuccesion { InOrder = 0, Random = 1 };

    struct ItemToSpawn {
        // A pickup template.
        engine::Ref<Vardex::ItemPickup> ItemPickup;
        int Amount = 1;
    };

    bool OneTimeSpawn = false;
    ItemSpawnSuccesion m_SpawnType = ItemSpawnSuccesion::InOrder;
    std::vector<ItemToSpawn> m_ItemsToSpawn;
    // Each axis of a spawned pickup's rotation is drawn within plus or minus this many degrees.
    engine::Vector3 m_RandomRotation = engine::Vector3::zero;
    // A particle effect template played where each pickup appears, or nothing.
    engine::Ref<engine::GameObject> m_ParticleEffects;
    float m_CanSpawnDelay = 10.0f;
    float m_InitialItemSpawnDelay = 0.5f;
    float m_DelayBetweenItemSpawns = 0.1f;
    float m_ItemDestroyDelay = 15.0f;
    SoundPlayer m_StartSpawnAudio;
    SoundPlayer m_EndSpawnAudio;
    // The spawn volume; the box collider on the same object when not set.
    engine::Ref<engine::BoxCollider> m_Collider;
    engine::Ref<engine::AudioSource> m_AudioSource;

    void Awake() override;

    // Spawns up to maxSpawnCount pickups (at most one per entry is asked for) unless the spawner is
    // cooling down or done. The order of the entries changes with Random succession.
    void SpawnItems(int maxSpawnCount);

    bool CanSpawn() const noexcept { return m_CanSpawn; }

private:
    engine::Routine Spawn(std::vector<engine::Ref<Vardex::ItemPickup>> pickups);
    void SpawnOne(const Vardex::ItemPickup& pickup);

    int m_ItemsToSpawnCount = 0;
    // Ready from the first frame (game time 0 included).
    float m_NextTimeCanSpawn = -std::numeric_limits<float>::infinity();
    bool m_CanSpawn = true;
};

}  // namespace Vardex
