/*
 * Keeps one due time, at_, and one routine: Show only ever moves at_ later, and HideWhenDue reads
 * it again after each wait.
 */
#include "game/combat/PendingHide.h"

#include <algorithm>

#include "engine/core/Time.h"

void PendingHide::Show(engine::Behaviour& host, const engine::Ref<engine::GameObject>& object,
                       float seconds) {
    engine::GameObject* go = object.Get();
    if (!go) return;
    go->SetActive(true);
    at_ = std::max(at_, engine::Time::GameTimeAsDouble() + seconds);
    // A wait ended with its host's object (hidden, destroyed) is started again.
    if (!routine_.IsRunning()) routine_ = host.StartRoutine(HideWhenDue(object), "HideWhenDue");
}

engine::Routine PendingHide::HideWhenDue(engine::Ref<engine::GameObject> object) {
    // Shown at 10.0 and again at 10.5 for 0.85 s each, the object is due at 11.35; the routine
    // wakes at 10.85 and waits another 0.5.
    while (engine::Time::GameTimeAsDouble() < at_)
        co_await engine::Seconds{static_cast<float>(at_ - engine::Time::GameTimeAsDouble())};
    if (engine::GameObject* go = object.Get()) go->SetActive(false);
}
