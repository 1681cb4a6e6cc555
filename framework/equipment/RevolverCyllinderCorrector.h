#pragma once
// A revolver's model: the corrector's cartridges and moving parts, plus a cylinder that turns by
// RotationPerShot, RotationDelay after each shot, easing toward its new angle at RotationSpeed, and
// returns to its starting angle ReloadResetCyllinderDelay after a reload starts. Shots fired before the
// cylinder finished turning add up: every shot turns it once.

#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "framework/equipment/EquipmentCorrector.h"

namespace Vardex {

class CyllinderCorrector {
public:
    engine::Ref<engine::Transform> Cyllinder;  // found by name at start
    std::string CyllinderBoneName;
    engine::Vector3 RotationPerShot;  // degrees
    float RotationDelay = 0.5f;
    float RotationSpeed = 1.0f;  // share of the remaining turn per second
    float ReloadResetCyllinderDelay = 0.0f;
};

class RevolverCyllinderCorrector : public EquipmentCorrector {
public:
    CyllinderCorrector m_CyllinderCorrector;

    // The cylinder's turn laid over its animation, and where it is turning to (degrees).
    const engine::Vector3& CyllinderRotation() const noexcept { return m_CyllinderRot; }
    const engine::Vector3& TargetCyllinderRotation() const noexcept { return m_NewCyllinderRot; }

    void Start() override;
    void LateUpdate() override;

protected:
    void OnAmmoChanged(AmmoInfo info) override;
    void OnReloadStart() override;

private:
    engine::Routine TurnAfterDelay();
    engine::Routine Turn();
    engine::Routine ResetAfterDelay();

    engine::Vector3 m_CyllinderRot;
    engine::Vector3 m_NewCyllinderRot;
    int m_LastAmmoAmount = 0;
    engine::RoutineHandle m_Turn;
    AnimatedBoneOffset m_CyllinderOffset;
};

}  // namespace Vardex
