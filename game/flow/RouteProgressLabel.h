#pragma once
// The in-game panel's line about the route: which stop the player walks to or fights at and how many of
// its zombies are left ("Stop 2 of 3: 1 zombie left"). The text is rebuilt only when it changes.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class PlayerWaypointsManager;

class RouteProgressLabel : public engine::Behaviour {
public:
    engine::Ref<PlayerWaypointsManager> route;
    engine::Ref<engine::Text> label;

    void Update() override;

private:
    int32_t shownIndex_ = -1;
    int32_t shownLeft_ = -1;
    bool shownWalking_ = false;
};
