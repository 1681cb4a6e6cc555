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

uint32_t& UINavigationManager::ShowsOf(const engine::CanvasGroup& group) {
    const int id = group.GetInstanceID();
    for (auto& [groupId, shows] : shows_)
        if (groupId == id) return shows;
    return shows_.emplace_back(id, 0u).second;
}

void UINavigationManager::ShowPanel(engine::CanvasGroup* group) {
    if (group == nullptr) return;
    ++ShowsOf(*group);
    group->blocksRaycasts = true;
    group->GetGameObject().SetActive(true);
    engine::Tweens::FadeTo(group, 1.0f, kFadeSeconds);
}

void UINavigationManager::HidePanel(engine::CanvasGroup* group) {
    if (group == nullptr) return;
    // On its way out it takes no more taps: its buttons would still answer under the panel fading in.
    group->blocksRaycasts = false;
    engine::Tweens::FadeTo(group, 0.0f, kFadeSeconds);
    StartRoutine(DisableCanvas(group, ShowsOf(*group)), "DisableCanvas");
}

void UINavigationManager::ShowSettingsPanel(engine::CanvasGroup* group) {
    lastActiveCanvasGroup = group;
    ShowPanel(settingsPanel.Get());
}

void UINavigationManager::HideSettingsPanel() {
    ShowPanel(lastActiveCanvasGroup.Get());
    HidePanel(settingsPanel.Get());
}

engine::Routine UINavigationManager::DisableCanvas(engine::Ref<engine::CanvasGroup> group, uint32_t shows) {
    co_await engine::Seconds{kDeactivateSeconds};
    // A panel shown again meanwhile (a store opened and closed within the wait, in slow motion) stays,
    // even when it is shown in the very frame the wait ends.
    if (group && ShowsOf(*group) == shows) group->GetGameObject().SetActive(false);
}
