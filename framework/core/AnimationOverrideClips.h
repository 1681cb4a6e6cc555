#pragma once
// The clips an equipment item brings to the shared arm states: a base animator controller and pairs of
// (clip to replace, its replacement). A settings record only; the component that applies it builds an
// override controller from it with MakeOverrideController and installs that on the animator.
//
//   AnimationOverrideClips clips{armsController, {{arms.fire, pistolFire}, {arms.reload, pistolReload}}};
//   if (auto controller = clips.MakeOverrideController()) animator->SetController(controller);

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorControllerBase.h"
#include "engine/animation/AnimatorOverrideController.h"

namespace Vardex {

// Wherever the base controller plays Original, play Override (none: keep the original).
struct AnimationClipPair {
    std::shared_ptr<const engine::AnimationClip> Original;
    std::shared_ptr<const engine::AnimationClip> Override;
};

struct AnimationOverrideClips {
    std::shared_ptr<const engine::AnimatorControllerBase> m_Controller;
    std::vector<AnimationClipPair> m_Clips;

    const std::shared_ptr<const engine::AnimatorControllerBase>& Controller() const noexcept {
        return m_Controller;
    }
    const std::vector<AnimationClipPair>& Clips() const noexcept { return m_Clips; }

    // An override controller on m_Controller with every pair in order (a later pair for the same clip
    // wins); null when there is no controller.
    std::shared_ptr<engine::AnimatorOverrideController> MakeOverrideController(std::string name = {}) const;
};

}  // namespace Vardex
