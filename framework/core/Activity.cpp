/*
 * Holds the warning for a TryStart without approvers, apart from the inline code that calls it.
 */
#include "framework/core/Activity.h"

#include "engine/core/Debug.h"

namespace Vardex {

void Activity::WarnNoStartTryer() {
    engine::Debug::LogWarning(
        "[Activity] - You tried to start an activity which has no tryer (if no one checks if the activity "
        "can start, "
        "it won't start).");
}

}  // namespace Vardex
