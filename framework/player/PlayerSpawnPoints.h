#pragma once
// The places a player may (re)appear: its own transform and every transform below it. A spawn point is
// dropped onto the ground below it (within m_MaxVerticalRaycast on m_GroundLayerMask) when one is drawn.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace Vardex {

class PlayerSpawnPoints : public engine::Behaviour {
public:
    // A point on the ground is raised this much.
    static constexpr float kGroundLift = 0.1f;

    float m_MaxVerticalRaycast = 2.0f;
    int m_GroundLayerMask = 0;

    // A random point (on the ground below it if found); the zero vector without points.
    engine::Vector3 GetRandomSpawnPoint() const;
    // A yaw of a random whole number of degrees, 0 to 359.
    static engine::Quaternion GetRandomRotation();

    void Awake() override;

private:
    std::vector<engine::Ref<engine::Transform>> m_Spawnpoints;
};

}  // namespace Vardex
