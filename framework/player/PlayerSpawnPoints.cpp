/*
 * Collects the transforms of its hierarchy in Awake and hands out random respawn positions and yaw
 * rotations from them.
 */
#include "framework/player/PlayerSpawnPoints.h"

#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Vardex {

void PlayerSpawnPoints::Awake() {
    m_Spawnpoints.clear();
    GetTransform().ForEachInHierarchy([this](engine::Transform& t) { m_Spawnpoints.emplace_back(&t); });
}

engine::Vector3 PlayerSpawnPoints::GetRandomSpawnPoint() const {
    if (m_Spawnpoints.empty()) return engine::Vector3::zero;
    // The upper bound is excluded, so 3 points give index 0 to 2.
    const int index = engine::Random::Range(0, static_cast<int>(m_Spawnpoints.size()));
    const engine::Transform* point = m_Spawnpoints[static_cast<size_t>(index)].Get();
    // A point destroyed since Awake yields the zero vector.
    if (!point) return engine::Vector3::zero;
    // The cast follows this object's own down direction, while the lift is along world up.
    const engine::Vector3 down = -GetTransform().Up();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(point->Position(), down, hit, m_MaxVerticalRaycast, m_GroundLayerMask))
        return hit.point + engine::Vector3::up * kGroundLift;
    return point->Position();
}

engine::Quaternion PlayerSpawnPoints::GetRandomRotation() {
    return engine::Quaternion::Euler(0.0f, static_cast<float>(engine::Random::Range(0, 360)), 0.0f);
}

}  // namespace Vardex
