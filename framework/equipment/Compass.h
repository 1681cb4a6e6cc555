#pragma once
// A held compass: every frame, after animation, the rose bone on its model turns about
// m_CompassRoseRotationAxis so that it keeps pointing north (the world manager's north, or the world
// forward axis in a scene without one) whichever way the player faces.

#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "framework/equipment/AnimatedBoneOffset.h"
#include "framework/equipment/EquipmentItem.h"

namespace Vardex {

class Compass : public EquipmentItem {
public:
    std::string m_CompassRoseBoneName;
    engine::Vector3 m_CompassRoseRotationAxis;

    // Degrees laid over the rose's animated angles in the last frame.
    const engine::Vector3& CurrentRoseRotation() const noexcept { return m_CurrentRoseRotation; }

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> m_CompassRose;
    engine::Vector3 m_CurrentRoseRotation;
    engine::Vector3 m_NorthDirection = engine::Vector3::forward;
    AnimatedBoneOffset m_RoseOffset;
};

}  // namespace Vardex
