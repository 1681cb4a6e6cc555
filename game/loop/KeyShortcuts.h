#pragma once
// The keyboard on a computer: G presses the grenade button, Esc opens the settings over the panel in
// view (or closes them). A key acts only when its button could be tapped, so it never does what the
// screen does not offer.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

class UINavigationManager;

class KeyShortcuts : public engine::Behaviour {
public:
    engine::Ref<engine::Button> grenadeButton;
    engine::Ref<UINavigationManager> panels;
    // The panels the settings can open over, in the order they are looked for.
    engine::Ref<engine::CanvasGroup> gameplayPanel;
    engine::Ref<engine::CanvasGroup> startPanel;
    engine::Ref<engine::CanvasGroup> endPanel;

    void Update() override;
};
