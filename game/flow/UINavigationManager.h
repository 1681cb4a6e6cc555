#pragma once
// Fades a level's panels: a shown panel is activated and fades to alpha 1 in 0.2 seconds; a hidden one
// fades to 0 in 0.2 seconds and is deactivated 0.3 seconds later, unless it has been shown again
// meanwhile. Shows the start panel when the level starts, and opens and closes the settings panel over
// whichever panel was showing.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
}

class UINavigationManager : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kDeactivateSeconds = 0.3f;

    engine::Ref<engine::CanvasGroup> startPanelCanvasGroup;
    engine::Ref<engine::CanvasGroup> settingsPanel;
    engine::Ref<engine::CanvasGroup> gameplayPanel;
    engine::Ref<engine::CanvasGroup> lastActiveCanvasGroup;  // where the settings panel returns to

    void Start() override;

    void ShowPanel(engine::CanvasGroup* group);
    void HidePanel(engine::CanvasGroup* group);
    void ShowSettingsPanel(engine::CanvasGroup* group);
    void HideSettingsPanel();

private:
    engine::Routine DisableCanvas(engine::Ref<engine::CanvasGroup> group, uint32_t shows);
    // How often a group has been shown, so a pending deactivation can tell it was shown again.
    uint32_t& ShowsOf(const engine::CanvasGroup& group);

    std::vector<std::pair<int, uint32_t>> shows_;  // group instance id, shows
};
