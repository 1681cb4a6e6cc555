/*
 * Turns pointer events into a state, a tint and messages. The pointer handlers keep the hovering
 * and pressed flags, Select and Deselect keep the selected one, and both sides end in
 * RefreshState, which picks the colour and sends StateChanged. Selection changes the colour but
 * not the state that is sent. Drag events are passed on without touching the state.
 */
#include "framework/ui/Slot.h"

#include "engine/core/GameObject.h"
#include "framework/ui/ContainerInterface.h"

namespace Vardex::UserInterface {

ContainerInterface<Slot>* Slot::BaseParent() const {
    return m_BaseParent.Get();
}

void Slot::Awake() {
    m_Renderer = GetGameObject().GetComponent<engine::Graphic>();
    m_BaseParent = GetGameObject().GetComponentInParent<ContainerInterface<Slot>>(true);
}

void Slot::OnEnable() {
    if (!_Graphic.Get()) _Graphic = GetGameObject().GetComponent<engine::Graphic>();
    SetRendererColor(m_Transition.NormalColor);
}

void Slot::OnDisable() {
    // White takes the slot's own colour off the renderer while the slot is disabled; OnEnable puts
    // the normal colour back.
    SetRendererColor(engine::Color::white);
}

void Slot::OnDestroy() {
    SetRendererColor(engine::Color::white);
}

void Slot::SetRendererColor(const engine::Color& color) {
    if (engine::Graphic* renderer = m_Renderer.Get()) renderer->SetRendererColor(color);
}

void Slot::RefreshState(State state) {
    m_State = state;
    const engine::Color* target = &m_Transition.NormalColor;
    if (m_Selected || state == State::Highlighted)
        target = &m_Transition.HighlightedColor;
    else if (state == State::Pressed)
        target = &m_Transition.PressedColor;
    if (engine::Graphic* graphic = _Graphic.Get())
        graphic->CrossFadeColor(*target, m_Transition.FadeDuration, true, true);
    StateChanged.Send(state);
}

void Slot::Select() {
    m_Selected = true;
    RefreshState(m_State);
}

void Slot::Deselect() {
    m_Selected = false;
    // Falls back on the pointer: a slot deselected while hovered stays highlighted.
    RefreshState(m_PointerHovering ? State::Highlighted : State::Normal);
}

void Slot::OnPointerEnter(engine::PointerEventData&) {
    m_PointerHovering = true;
    // A held press keeps its Pressed state when the pointer comes back over the slot.
    if (!m_Pressed) RefreshState(State::Highlighted);
}

void Slot::OnPointerExit(engine::PointerEventData&) {
    m_PointerHovering = false;
    RefreshState(m_Pressed ? State::Pressed : State::Normal);
}

void Slot::OnPointerDown(engine::PointerEventData& eventData) {
    // Other buttons also play the sound and send the message, but leave the state alone.
    if (eventData.button == engine::PointerButton::Left) {
        m_Pressed = true;
        RefreshState(State::Pressed);
    }
    m_PointerDownAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
    PointerDown.Send(this, &eventData);
}

void Slot::OnPointerUp(engine::PointerEventData& eventData) {
    m_Pressed = false;
    // The button may be released away from the slot, so the event is asked whether the pointer is
    // still over it.
    RefreshState(eventData.IsOver(GetGameObject()) ? State::Highlighted : State::Normal);
    PointerUp.Send(this, &eventData);
}

void Slot::OnBeginDrag(engine::PointerEventData& eventData) {
    BeginDrag.Send(&eventData, this);
}

void Slot::OnDrag(engine::PointerEventData& eventData) {
    Drag.Send(&eventData, this);
}

void Slot::OnEndDrag(engine::PointerEventData& eventData) {
    EndDrag.Send(&eventData, this);
}

}  // namespace Vardex::UserInterface
