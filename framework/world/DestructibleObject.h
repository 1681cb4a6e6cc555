#pragma once
// A breakable object with health (a crate, a plank barricade): every hit takes health off, healing
// included, less its resistance to the kind of damage. At zero it spawns its loot, swaps itself for its
// broken version (a child kept inactive until then) and throws the debris apart, either by the hit or by
// each fragment's own random force. It breaks once: later hits, even in the same frame, change nothing.
//
// Without a broken version it still spawns its loot and is removed.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/DamageResistance.h"
#include "framework/core/IDamageable.h"
#include "framework/items/ItemPickupRandomList.h"

namespace Vardex {

// One piece of a broken version and the range of its own random push.
struct DebrisFragment {
    engine::Ref<engine::Rigidbody> m_Piece;
    engine::Vector3 m_DefaultForceMin;
    engine::Vector3 m_DefaultForceMax;

    DebrisFragment() = default;
    DebrisFragment(engine::Rigidbody* rigidbody, const engine::Vector3& defaultForceMin,
                   const engine::Vector3& defaultForceMax)
        : m_Piece(rigidbody), m_DefaultForceMin(defaultForceMin), m_DefaultForceMax(defaultForceMax) {}

    engine::Rigidbody* Fragment() const { return m_Piece.Get(); }

    // An impulse drawn per axis between the minimum and the maximum.
    void ApplyDefaultForce() const;
    void ApplyCustomForce(const engine::Vector3& force, engine::ForceMode forceMode) const;
};

class DestructibleObject : public engine::Behaviour, public IDamageable {
public:
    float m_InitialHealth = 100.0f;  // 0 to 100: health at start and its ceiling
    DamageResistance m_DamageResistance;
    ItemPickupRandomList m_AllPossibleLoot;
    int m_LootGiveAmount = 1;  // 0 to 10: how many items will be spawned
    engine::Vector3 m_LootSpawnOffset;
    // Must be a child of the object.
    engine::Ref<engine::GameObject> m_DestroyedVersion;
    std::vector<DebrisFragment> m_DebrisFragments;
    bool m_ApplyDefaultDebrisForce = false;
    float m_CustomDebrisForceMult = 1.0f;

    float CurrentHealth() const noexcept { return m_CurrentHealth; }
    bool IsDestroyed() const noexcept { return m_Destroyed; }

    void TakeDamage(const HealthEventData& damageData) override;
    LivingEntity* GetEntity() override { return nullptr; }
    void DestroyObject(const HealthEventData& data);
    void SpawnLoot();

    void Start() override;

private:
    void ThrowDebris(const HealthEventData& data);
    void Heal();

    bool m_HealthSet = false;

    float m_CurrentHealth = 0.0f;
    bool m_Destroyed = false;
};

}  // namespace Vardex
