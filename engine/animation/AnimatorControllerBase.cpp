/*
 * Finds the clip a named state plays: the state machine turns the name into an index, then ClipAt
 * resolves that state's slot, so a replaced clip is returned as its replacement.
 */
#include "engine/animation/AnimatorControllerBase.h"

#include "engine/animation/AnimatorController.h"

namespace engine {

const AnimationClip* AnimatorControllerBase::StateClip(int layer, std::string_view state) const {
    const AnimatorController& machine = StateMachine();
    const int index = machine.StateIndex(layer, state);
    if (index < 0) return nullptr;
    return ClipAt(machine.Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(index)].clipSlot);
}

}  // namespace engine
