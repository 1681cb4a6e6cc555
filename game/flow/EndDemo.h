#pragma once
// The closing scene that follows the last level: 5 seconds after it starts, its panel fades in over 3
// seconds; restart starts play again at the first level (everything else in the record kept), quit
// leaves the game.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

class EndDemo : public engine::Behaviour {
public:
    static constexpr float kShowDelay = 5.0f;
    static constexpr float kFadeSeconds = 3.0f;

    engine::Ref<engine::CanvasGroup> endPanel;

    void Start() override;
    void ShowEndPanel();
    void Restart();
    void Quit();
};
