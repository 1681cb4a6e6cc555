/*
 * Switches a panel between shown and hidden, keeping the animator, the canvas group and the two
 * state flags in step. Awake passes the speeds to the animator and then takes one of two paths:
 * TryShow, which announces the change, or TryEnableDefaultMode, which sets the hidden state
 * without a message.
 */
#include "framework/ui/Panel.h"

#include "framework/core/AudioUtils.h"

namespace Vardex::UserInterface {

// The animator's show and hide states fade the canvas group; without one the panel appears and vanishes at
// once, so a hidden panel is never drawn.
void Panel::ShowAtOnceWithoutAnimator(bool show) {
    if (m_Animator.Get()) return;
    if (engine::CanvasGroup* group = m_CanvasGroup.Get()) group->SetAlpha(show ? 1.0f : 0.0f);
}

void Panel::Awake() {
    if (engine::Animator* animator = m_Animator.Get()) {
        animator->SetFloat("Default Speed", m_DefaultSpeed);
        animator->SetFloat("Show Speed", m_ShowSpeed);
        animator->SetFloat("Hide Speed", m_HideSpeed);
        animator->SetFloat("Refresh Speed", m_RefreshSpeed);
    }
    if (m_ShowOnAwake)
        TryShow(true);
    else
        TryEnableDefaultMode();
}

void Panel::TryShow(bool show) {
    // A repeated request stops here, so trigger, sound and message come once per change.
    if (m_IsVisible == show) return;
    if (engine::Animator* animator = m_Animator.Get()) animator->SetTrigger(show ? "Show" : "Hide");
    ShowAtOnceWithoutAnimator(show);
    SetIsInteractable(show);
    // Set before the message goes out, so a listener that asks IsVisible gets the new value.
    m_IsVisible = show;
    VisibilityChanged.Send(show);
    if (show && m_ShowSound) AudioUtils::Play2DIfPresent(m_ShowSound, m_ShowSoundVolume);
}

bool Panel::TryRefresh() {
    engine::Animator* animator = m_Animator.Get();
    if (!animator) return false;
    animator->SetTrigger("Refresh");
    return true;
}

bool Panel::TryEnableDefaultMode() {
    // Normalized time 1 puts the animator at the end of Hide, so the panel is hidden without
    // playing the fade.
    if (engine::Animator* animator = m_Animator.Get()) animator->Play("Hide", 0, 1.0f);
    ShowAtOnceWithoutAnimator(false);
    SetIsInteractable(false);
    m_IsVisible = false;
    return true;
}

void Panel::SetIsInteractable(bool isInteractable) {
    if (engine::CanvasGroup* group = m_CanvasGroup.Get()) group->blocksRaycasts = isInteractable;
    m_IsInteractable = isInteractable;
}

}  // namespace Vardex::UserInterface
