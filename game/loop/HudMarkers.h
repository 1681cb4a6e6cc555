#pragma once
// The zombie markers show with the fight's panel only: their overlay canvas (above every panel) is switched
// off while the player is dead, the settings are open or the fight's panel is gone or on its way out, so
// no red square sits on the death, end or settings panel.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

class PlayerHealth;

class HudMarkers final : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> gameplayPanel;
    engine::Ref<engine::CanvasGroup> settingsPanel;
    engine::Ref<PlayerHealth> health;

    void LateUpdate() override;

private:
    engine::Ref<engine::Canvas> markers_;
};
