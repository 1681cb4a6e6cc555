#pragma once
// A count-down written on a mark while it is shown: the grenade button's cover reads "NEXT GRENADE 2",
// "NEXT GRENADE 1" for the throw's cool-down (game time), so it is never taken for the gun's reload.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class CooldownLabel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    std::string prefix;
    float seconds = 0.0f;  // counted from each time the mark is shown

    void OnEnable() override;
    void Update() override;

private:
    void Show();
    double endsAt_ = 0.0;
    int shown_ = -1;
};
