/*
 * Moves a panel's canvas group alpha towards 1 or 0 at a steady rate: the panel's visibility event
 * sets the target and Update takes the steps, provided m_Panel was assigned before Awake
 * subscribes.
 */
#include "apps/vardex-sandbox/PanelFade.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Sandbox {

void PanelFade::Awake() {
    auto* panel = m_Panel.Get();
    if (!panel) return;
    panel->VisibilityChanged.AddListener({this, &PanelFade::OnVisibilityChanged});
    m_Target = panel->IsVisible() ? 1.0f : 0.0f;
    if (auto* group = panel->m_CanvasGroup.Get()) group->SetAlpha(m_Target);
}

void PanelFade::Update() {
    auto* panel = m_Panel.Get();
    auto* group = panel ? panel->m_CanvasGroup.Get() : nullptr;
    if (!group || group->Alpha() == m_Target) return;
    // With 0.15 seconds, a frame of 0.015 gives a step of 0.1; a fade time of zero or less jumps
    // in one step.
    const float step = m_FadeSeconds > 0.0f ? engine::Time::UnscaledDeltaTime() / m_FadeSeconds : 1.0f;
    const float alpha = group->Alpha();
    // Clamping lands exactly on the target, so the equality test above can end the fade.
    group->SetAlpha(m_Target > alpha ? std::min(m_Target, alpha + step) : std::max(m_Target, alpha - step));
}

}  // namespace Sandbox
