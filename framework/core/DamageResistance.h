#pragma once
// How much of each kind of damage a creature shrugs off: 0 takes it all, 1 none. One per vitals component.

#include "framework/core/DamageType.h"
#include "framework/core/HealthEventData.h"

namespace Vardex {

struct DamageResistance {
    float m_GenericResistance = 0.1f;
    float m_CutResistance = 0.1f;
    float m_HitResistance = 0.1f;
    float m_StabResistance = 0.1f;
    float m_BulletResistance = 0.1f;

    // The share for the record's damage type; 0 for a value outside the known kinds.
    float GetDamageResistance(const HealthEventData& damageData) const {
        switch (damageData.DamageType) {
            case DamageType::Generic:
                return m_GenericResistance;
            case DamageType::Cut:
                return m_CutResistance;
            case DamageType::Hit:
                return m_HitResistance;
            case DamageType::Stab:
                return m_StabResistance;
            case DamageType::Bullet:
                return m_BulletResistance;
        }
        return 0.0f;
    }
};

}  // namespace Vardex
