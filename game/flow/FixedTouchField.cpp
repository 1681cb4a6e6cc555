/*
 * Each override runs the engine's handler first and copies its state second, so the names the look
 * reads are current when the call returns. Copying first would leave them one event behind.
 */
#include "game/flow/FixedTouchField.h"

void FixedTouchField::Update() {
    engine::TouchField::Update();
    CopyState();
}

void FixedTouchField::OnDisable() {
    engine::TouchField::OnDisable();
    CopyState();
}

void FixedTouchField::OnPointerDown(engine::PointerEventData& eventData) {
    engine::TouchField::OnPointerDown(eventData);
    CopyState();
}

void FixedTouchField::OnPointerUp(engine::PointerEventData& eventData) {
    engine::TouchField::OnPointerUp(eventData);
    CopyState();
}

void FixedTouchField::CopyState() {
    TouchDist = touchDist;
    PointerOld = pointerOld;
    PointerId = pointerId;
    Pressed = pressed;
}
