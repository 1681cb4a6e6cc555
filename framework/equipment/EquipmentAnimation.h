#pragma once
// On an item template: the clip swaps that turn the rig's base animator controller into this item's
// (a pistol's wield and reload instead of the rifle's).

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "framework/core/AnimationOverrideClips.h"

namespace Vardex {

class EquipmentAnimation : public engine::Behaviour {
public:
    AnimationOverrideClips m_Clips;

    // With an animator and a base controller: installs an override controller built from the pairs.
    void ApplyOverrides(engine::Animator* animator) const;
};

}  // namespace Vardex
