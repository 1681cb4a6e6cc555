/*
 * Polls two keys a frame: G invokes the grenade button's click, Escape goes to
 * UINavigationManager.
 */
#include "game/loop/KeyShortcuts.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/UINavigationManager.h"

namespace {

bool Shown(const engine::CanvasGroup* group) {
    // A fading panel counts as shown only above half alpha; 0.4 does not.
    return group && group->GetGameObject().ActiveInHierarchy() && group->Alpha() > 0.5f;
}

}  // namespace

void KeyShortcuts::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::G))
        if (engine::Button* button = grenadeButton.Get();
            button && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable())
            button->onClick.Invoke();
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    UINavigationManager* fader = panels.Get();
    if (!fader) return;
    // Tested before the other panels: one of them may still be shown underneath, and Escape must
    // then close the settings.
    if (Shown(fader->settingsPanel.Get())) {
        fader->HideSettingsPanel();
        return;
    }
    for (engine::CanvasGroup* group : {gameplayPanel.Get(), startPanel.Get(), endPanel.Get()})
        if (Shown(group)) {
            fader->ShowSettingsPanel(group);
            return;
        }
}
