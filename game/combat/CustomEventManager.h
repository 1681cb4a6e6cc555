#pragma once
// The static hub through which a dying zombie asks for slow motion without knowing who performs it: the
// level's SlowMotionManager subscribes, zombies call TriggerSlowMotion.

#include "engine/core/Event.h"

class CustomEventManager {
public:
    // Handlers take nothing and return nothing.
    using SlowMotionActivatedHandler = engine::Event<>::Handler;

    static inline engine::Event<> OnSlowMotionActivated;

    // Raises OnSlowMotionActivated when it has handlers; otherwise does nothing.
    static void TriggerSlowMotion() {
        if (OnSlowMotionActivated.HasListeners()) OnSlowMotionActivated.Raise();
    }
};
