/*
 * Stops and restarts game time around the menu. Pause and Resume each change the player's Pause
 * activity, the time scale, the panels and the cursor together, and LoadScene goes through Resume
 * before it hands over to the game manager. The key chooses between the two by asking the player's
 * activity, while m_Paused only guards the stored time scale.
 */
#include "framework/ui/PauseMenu.h"

#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "framework/core/Player.h"
#include "framework/core/Singleton.h"
#include "framework/player/GameManager.h"

namespace Vardex::UserInterface {

namespace {
void RunInRealTime(Panel* panel) {
    if (!panel) return;
    if (engine::Animator* animator = panel->m_Animator.Get())
        animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
}
}  // namespace

void PauseMenu::Awake() {
    RunInRealTime(m_Panel.Get());
    RunInRealTime(m_MapSelectionPanel.Get());
}

void PauseMenu::Update() {
    if (!m_UseKeyToPause || !engine::Input::GetKeyDown(m_PauseKey)) return;
    Vardex::Player* player = Player();
    if (player && player->Pause.Active())
        Resume();
    else
        Pause();
}

void PauseMenu::Pause() {
    if (Vardex::Player* player = Player()) player->Pause.ForceStart();
    // Only the first Pause stores the scale: a second one would read the 0 set below, and Resume
    // would then leave time stopped. With slow motion at 0.5, pausing twice still resumes at 0.5.
    if (!m_Paused) m_TimeScaleBeforePause = engine::Time::TimeScale();
    m_Paused = true;
    engine::Time::SetTimeScale(0.0f);
    if (Panel* panel = m_Panel.Get()) panel->TryShow(true);
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
}

void PauseMenu::Resume() {
    if (Vardex::Player* player = Player()) player->Pause.ForceStop();
    // Without a pause before it there is no stored scale to give back, so time goes to 1.
    engine::Time::SetTimeScale(m_Paused ? m_TimeScaleBeforePause : 1.0f);
    m_Paused = false;
    if (Panel* panel = m_Panel.Get()) panel->TryShow(false);
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
    if (Panel* panel = m_MapSelectionPanel.Get()) panel->TryShow(false);
}

void PauseMenu::LoadScene(int index) {
    // Resuming first ends the pause and gives the time scale back before the manager starts the
    // game.
    Resume();
    if (GameManager* manager = Singleton<GameManager>::Instance()) manager->StartGame(index);
}

void PauseMenu::ToggleMapSelection() {
    if (Panel* panel = m_MapSelectionPanel.Get()) panel->TryShow(!panel->IsVisible());
}

void PauseMenu::Quit() {
    if (GameManager* manager = Singleton<GameManager>::Instance()) manager->Quit();
}

}  // namespace Vardex::UserInterface
