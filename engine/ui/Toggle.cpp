/*
 * Clicks and both public setters go through Set, which ignores an unchanged state, then stores the
 * new one, starts the graphic's fade and, if asked, runs the listeners.
 */
#include "engine/ui/Toggle.h"

namespace engine {

Toggle::Toggle(const Toggle& other)
    : Selectable(other), graphic(other.graphic), onValueChanged(other.onValueChanged), isOn_(other.isOn_) {}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Zero duration, so an enabled toggle shows its state at once.
    PlayEffect(true);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    PlayEffect(false);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine
