/*
 * Takes a breakable object from its first hit to its removal. TakeDamage lowers health and, at
 * zero, calls DestroyObject, which spawns loot, frees the broken version and only then destroys
 * the object, since both steps still read its transform. Two flags make the health set-up and the
 * break happen once each, whichever of Start and the first hit comes earlier.
 */
#include "framework/world/DestructibleObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace Vardex {

void DebrisFragment::ApplyDefaultForce() const {
    ApplyCustomForce({engine::Random::Range(m_DefaultForceMin.x, m_DefaultForceMax.x),
                      engine::Random::Range(m_DefaultForceMin.y, m_DefaultForceMax.y),
                      engine::Random::Range(m_DefaultForceMin.z, m_DefaultForceMax.z)},
                     engine::ForceMode::Impulse);
}

void DebrisFragment::ApplyCustomForce(const engine::Vector3& force, engine::ForceMode forceMode) const {
    if (engine::Rigidbody* piece = m_Piece.Get()) piece->AddForce(force, forceMode);
}

void DestructibleObject::Start() {
    Heal();
}

// Once, before its first frame or at a hit that comes earlier.
void DestructibleObject::Heal() {
    if (m_HealthSet) return;
    m_HealthSet = true;
    m_CurrentHealth = m_InitialHealth;
}

void DestructibleObject::TakeDamage(const HealthEventData& damageData) {
    if (m_Destroyed) return;
    Heal();
    const float resistance = m_DamageResistance.GetDamageResistance(damageData);
    // With 100 health, a Delta of -40 and a resistance of 0.25 take off 40 * 0.75 = 30, leaving
    // 70. The clamp lands on exactly 0, which the equality test below relies on.
    m_CurrentHealth =
        std::clamp(m_CurrentHealth - std::abs(damageData.Delta) * (1.0f - resistance), 0.0f, m_InitialHealth);
    if (m_CurrentHealth == 0.0f) DestroyObject(damageData);
}

void DestructibleObject::DestroyObject(const HealthEventData& data) {
    if (m_Destroyed) return;
    m_Destroyed = true;
    SpawnLoot();
    ThrowDebris(data);
    engine::Destroy(&GetGameObject());
}

void DestructibleObject::ThrowDebris(const HealthEventData& data) {
    engine::GameObject* broken = m_DestroyedVersion.Get();
    if (!broken) return;
    // Moved out to the object's own parent, keeping its place in the world; left as a child it
    // would be destroyed along with the object.
    broken->GetTransform().SetParent(GetTransform().Parent(), true);
    broken->SetActive(true);
    if (m_DebrisFragments.empty()) return;
    // With a multiplier of 1, an impulse of 30 over 3 fragments gives each a share of 10. The
    // empty check above keeps the divisor from being 0.
    const float share =
        m_CustomDebrisForceMult * data.HitImpulse / static_cast<float>(m_DebrisFragments.size());
    const engine::Vector3 centre = GetTransform().Position();
    for (const DebrisFragment& fragment : m_DebrisFragments) {
        if (m_ApplyDefaultDebrisForce) {
            fragment.ApplyDefaultForce();
        } else if (engine::Rigidbody* piece = fragment.Fragment()) {
            // The offset is not normalised, so its outward part grows with the distance from the
            // centre.
            const engine::Vector3 offset = piece->GetTransform().Position() - centre;
            fragment.ApplyCustomForce(share * (data.HitDirection + engine::Vector3::down + offset),
                                      engine::ForceMode::Impulse);
        }
    }
}

void DestructibleObject::SpawnLoot() {
    std::vector<engine::Ref<ItemPickup>> items;
    if (!m_AllPossibleLoot.GetRandomItems(m_LootGiveAmount, items)) return;
    // The offset is in the object's own space, so it turns with the object.
    const engine::Vector3 position = GetTransform().TransformPoint(m_LootSpawnOffset);
    for (const auto& item : items)
        if (ItemPickup* pickup = item.Get())
            engine::Instantiate(&pickup->GetGameObject(), position, engine::Quaternion{});
}

}  // namespace Vardex
