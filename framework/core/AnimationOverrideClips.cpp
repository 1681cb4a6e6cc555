/*
 * Turns the settings record into a new override controller on each call, sharing the base
 * controller and clips, or returns null without a base.
 */
#include "framework/core/AnimationOverrideClips.h"

namespace Vardex {

std::shared_ptr<engine::AnimatorOverrideController> AnimationOverrideClips::MakeOverrideController(
    std::string name) const {
    if (!m_Controller) return nullptr;
    std::vector<engine::ClipOverride> overrides;
    overrides.reserve(m_Clips.size());
    // Pairs without a replacement are passed on too.
    for (const AnimationClipPair& pair : m_Clips) overrides.push_back({pair.Original, pair.Override});
    return std::make_shared<engine::AnimatorOverrideController>(m_Controller, std::move(overrides),
                                                                std::move(name));
}

}  // namespace Vardex
