#pragma once
// Pauses the game through the player's Pause activity: time stands still, the menu panel shows and the
// cursor is freed. Resuming gives back the time scale that was in force when the pause began (a slow
// motion keeps running), not a flat 1. The panels' animators run in real time, so the menu animates
// while time stands still.

#include "engine/input/KeyCode.h"
#include "framework/ui/Panel.h"
#include "framework/ui/UserInterfaceBehaviour.h"

namespace Vardex::UserInterface {

class PauseMenu : public UserInterfaceBehaviour {
public:
    engine::Ref<Panel> m_Panel;
    engine::Ref<Panel> m_MapSelectionPanel;
    bool m_UseKeyToPause = true;
    engine::KeyCode m_PauseKey = engine::KeyCode::Escape;

    void Awake() override;
    void Update() override;

    void Pause();
    void Resume();
    void LoadScene(int index);
    void ToggleMapSelection();
    void Quit();

private:
    float m_TimeScaleBeforePause = 1.0f;
    bool m_Paused = false;
};

}  // namespace Vardex::UserInterface
