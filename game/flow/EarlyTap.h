#pragma once
// A tap on START made before the level could take it. While the start and loading scenes show (a few
// seconds on a slow phone), `LoadingTapKeeper` keeps the last tap released and whether a finger is still
// down when the level opens. The level's `KeptTapButton` then clicks its button once it is shown, if that
// tap lies on it (or the finger still down is lifted on it): a person who taps where START appears, or
// presses early and lets go on it, starts the game. Taps older than kKeepSeconds are dropped, and only
// the first laid-out frame of the button looks at a released tap (one made while the button was shown but
// not laid out yet, which the interface misses too, counts as well), so an old tap never fires later. Only a
// press that began while these scenes showed counts: the lift of a NEXT LEVEL tap during the load is not
// a tap on the next level's START.

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
}

class LoadingTapKeeper final : public engine::Behaviour {
public:
    static constexpr float kKeepSeconds = 5.0f;

    void Update() override;

    struct Kept {
        std::optional<engine::Vector2> released;  // where the last tap ended
        float releasedAt = 0.0f;                  // unscaled time
        bool held = false;                        // a finger (or the mouse button) was down at the last look
        bool began = false;  // a press began in these scenes: one from the level left is never kept
    };
    static Kept& State();
};

class KeptTapButton final : public engine::Behaviour {
public:
    engine::Ref<engine::Button> button;

    void Update() override;
};
