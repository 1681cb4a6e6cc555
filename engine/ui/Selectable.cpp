/*
 * Keeps the pointer and permission flags of a widget and turns them into one state and one tint.
 * Pointer events, the widget's own switch and the canvas groups' verdict each change a flag and
 * then call EvaluateAndTransition, which derives the state afresh and passes it to
 * DoStateTransition.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The pointer flags and the groups' verdict are left at their defaults, so a copy of a pressed
// widget does not start out pressed.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      targetGraphic(other.targetGraphic),
      colors(other.colors),
      transition(other.transition),
      interactable_(other.interactable_) {}

void Selectable::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    EvaluateAndTransition(true);
}

// The tint is reset directly because EvaluateAndTransition does nothing on an inactive widget.
// Clearing the flags keeps an old press from returning at the next enable.
void Selectable::OnDisable() {
    isPointerInside_ = isPointerDown_ = false;
    if (transition == SelectableTransition::ColorTint)
        if (Graphic* g = targetGraphic.Get()) g->SetRendererColor(Color::white);
}

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    EvaluateAndTransition(false);
}

// Says nothing about being active or enabled; callers such as Slider test that separately.
bool Selectable::IsInteractable() const {
    return interactable_ && groupsAllow_;
}

void Selectable::SetGroupsAllowInteraction(bool allowed) {
    if (groupsAllow_ == allowed) return;
    groupsAllow_ = allowed;
    EvaluateAndTransition(false);
}

// The order ranks the states: disabled hides a press, and a press hides hovering.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_ && isPointerInside_) return SelectionState::Pressed;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    // The press flag stays set, so dragging out shows Normal and dragging back in shows Pressed
    // again until the button is released.
    isPointerInside_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    isPointerDown_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    isPointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::EvaluateAndTransition(bool instant) {
    // Flags changed while inactive are still stored; OnEnable then shows the result without a
    // fade.
    if (!IsActiveAndEnabled()) return;
    DoStateTransition(CurrentState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != SelectableTransition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            tint = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
    }
    g->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

}  // namespace engine
