#include "game/flow/UINavigationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/tween/Tweens.h"

namespace {
// A settings panel's close button calls it by name.
const bool registered =
    engine::Messages::Register<&UINavigationManager::HideSettingsPanel>("HideSettingsPanel");
}  // namespace

void UINavigationManager::Start() {
    ShowPanel(startPanelCanvasGroup.Get());
}

void UINavigationManager::ShowPanel(engine::CanvasGroup* group) {
    if (group == nullptr) return;
    group->GetGameObject().SetActive(true);
    engine::Tweens::FadeTo(group, 1.0f, kFadeSeconds);
}

void UINavigationManager::HidePanel(engine::CanvasGroup* group) {
    if (group == nullptr) return;
    engine::Tweens::FadeTo(group, 0.0f, kFadeSeconds);
    StartRoutine(DisableCanvas(group), "DisableCanvas");
}

void UINavigationManager::ShowSettingsPanel(engine::CanvasGroup* group) {
    lastActiveCanvasGroup = group;
    ShowPanel(settingsPanel.Get());
}

void UINavigationManager::HideSettingsPanel() {
    ShowPanel(lastActiveCanvasGroup.Get());
    HidePanel(settingsPanel.Get());
}

engine::Routine UINavigationManager::DisableCanvas(engine::Ref<engine::CanvasGroup> group) {
    co_await engine::Seconds{kDeactivateSeconds};
    // A panel shown again meanwhile (a store opened and closed within the wait, in slow motion) is
    // fading in or shown: it stays.
    if (group && group->Alpha() <= 0.0f) group->GetGameObject().SetActive(false);
}
