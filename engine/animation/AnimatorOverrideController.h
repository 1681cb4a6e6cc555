#pragma once
// A controller that plays another controller's state machine (states, parameters, transitions, names)
// with some clips swapped: each (original, replacement) pair makes every state that plays `original` play
// `replacement`. Pairs apply in order, so a later pair for the same original wins. The base may itself be
// an override controller; pairs then name the clips of the underlying state machine, and a clip this
// controller does not override is played as the base plays it. An equipment item installs one of these on
// the arms' animator to give the shared arm states its own clips.
//
// Pairs are fixed at construction; build a new override controller to change them.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipOverride.h"

namespace engine {

class AnimatorOverrideController final : public AnimatorControllerBase {
public:
    // A null or unfinalized base is logged; the override then plays an empty controller.
    AnimatorOverrideController(std::shared_ptr<const AnimatorControllerBase> base,
                               std::vector<ClipOverride> overrides, std::string name = {});

    const std::string& Name() const override { return name_; }
    const AnimatorController& StateMachine() const override;
    const AnimationClip* ClipAt(int slot) const override;

    const std::shared_ptr<const AnimatorControllerBase>& Base() const { return base_; }
    const std::vector<ClipOverride>& Overrides() const { return overrides_; }

private:
    std::shared_ptr<const AnimatorControllerBase> base_;
    std::vector<ClipOverride> overrides_;
    std::vector<const AnimationClip*> played_;  // per clip slot of the state machine
    std::string name_;
};

}  // namespace engine
