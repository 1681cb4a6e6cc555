#pragma once
// One pending hide for an object that is shown again and again (the hit marker, the hurt and heal
// overlays): showing it while it shows moves the hide time on instead of starting another wait, so the
// object stays until the latest showing is over, and a burst of shots or hits keeps one routine, not one
// each. The wait runs on the behaviour that shows the object and ends with it.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class PendingHide {
public:
    PendingHide() = default;
    // Run-time state: a copied component (Instantiate) starts with no pending hide of its own.
    PendingHide(const PendingHide&) {}
    PendingHide& operator=(const PendingHide&) { return *this; }

    // Shows `object` and hides it `seconds` of game time from now, or later if an earlier showing asked.
    void Show(engine::Behaviour& host, const engine::Ref<engine::GameObject>& object, float seconds);

private:
    engine::Routine HideWhenDue(engine::Ref<engine::GameObject> object);
    double at_ = 0.0;  // game time
    engine::RoutineHandle routine_;
};
