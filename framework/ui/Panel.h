#pragma once
// The common show/hide unit of the interface: a canvas group whose pointer blocking follows
// interactability and an animator that plays the "Show", "Hide" and "Refresh" triggers (its show and hide
// states fade the group's alpha, so a hidden panel is neither drawn nor hit). Every change of visibility
// made through TryShow is announced on VisibilityChanged. Without an animator the panel still changes
// visibility, interactability and sends its message, and its group's alpha jumps to 1 or 0.

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/Message.h"

namespace Vardex::UserInterface {

class Panel : public engine::Behaviour {
public:
    Message<bool> VisibilityChanged;

    bool m_ShowOnAwake = false;
    bool m_RequiresManualOpening = false;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::Animator> m_Animator;
    float m_DefaultSpeed = 1.0f;
    float m_ShowSpeed = 1.0f;
    float m_HideSpeed = 1.0f;
    float m_RefreshSpeed = 1.0f;
    engine::AudioClipPtr m_ShowSound;
    float m_ShowSoundVolume = 0.5f;

    bool IsVisible() const { return m_IsVisible; }
    bool IsInteractable() const { return m_IsInteractable; }
    bool RequiresManualOpening() const { return m_RequiresManualOpening; }

    void Awake() override;

    void TryShow(bool show);
    bool TryRefresh();
    bool TryEnableDefaultMode();
    void SetIsInteractable(bool isInteractable);

private:
    void ShowAtOnceWithoutAnimator(bool show);

    bool m_IsVisible = false;
    bool m_IsInteractable = false;
};

}  // namespace Vardex::UserInterface
