/*
 * Resolves the clip overrides once, in the constructor, into a table with one played clip per slot
 * of the base's state machine. After that ClipAt is a bounds-checked lookup, and StateMachine
 * passes on the base's machine, or a shared empty one when the base was refused.
 */
#include "engine/animation/AnimatorOverrideController.h"

#include "engine/core/Debug.h"

namespace engine {
namespace {
const AnimatorController& EmptyController() {
    static const AnimatorController empty = [] {
        AnimatorController c("Empty");
        // One state without a clip, so that a layer playing this machine still has a state to
        // index.
        c.AddState(c.AddLayer("Base"), "Empty", nullptr);
        c.Finalize();
        return c;
    }();
    return empty;
}
}  // namespace

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<const AnimatorControllerBase> base,
                                                       std::vector<ClipOverride> overrides, std::string name)
    : base_(std::move(base)), overrides_(std::move(overrides)), name_(std::move(name)) {
    if (!base_ || !base_->StateMachine().IsFinalized()) {
        Debug::LogError("Animator override controller '" + name_ + "' has no usable base controller");
        base_.reset();
        // played_ stays empty here, so ClipAt answers null for every slot.
        return;
    }
    const AnimatorController& machine = base_->StateMachine();
    played_.resize(machine.Clips().size());
    // The table holds raw pointers; base_ and overrides_ are kept as members so that the clips
    // behind them stay alive.
    for (size_t slot = 0; slot < played_.size(); ++slot) {
        played_[slot] = base_->ClipAt(static_cast<int>(slot));
        for (const ClipOverride& pair : overrides_)
            if (pair.original && pair.replacement && pair.original == machine.Clips()[slot])
                played_[slot] = pair.replacement.get();
    }
}

const AnimatorController& AnimatorOverrideController::StateMachine() const {
    return base_ ? base_->StateMachine() : EmptyController();
}

const AnimationClip* AnimatorOverrideController::ClipAt(int slot) const {
    return slot >= 0 && slot < static_cast<int>(played_.size()) ? played_[static_cast<size_t>(slot)]
                                                                : nullptr;
}

}  // namespace engine
