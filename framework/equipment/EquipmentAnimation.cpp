/*
 * Replaces the animator's controller with one built from the item's clips, or leaves it alone when
 * none results.
 */
#include "framework/equipment/EquipmentAnimation.h"

namespace Vardex {

void EquipmentAnimation::ApplyOverrides(engine::Animator* animator) const {
    if (!animator || !m_Clips.m_Controller) return;
    if (auto controller = m_Clips.MakeOverrideController()) animator->SetController(controller);
}

}  // namespace Vardex
