/*
 * Measures a drag by subtracting the position kept from the last reading; the press position is
 * the first one, so the drag starts without a jump.
 */
#include "engine/input/TouchField.h"

#include "engine/input/Input.h"

namespace engine {

void TouchField::Update() {
    if (!pressed) {
        touchDist = Vector2::zero;
        return;
    }
    Vector2 now;
    if (!Input::TryGetPointerPosition(pointerId, now)) {
        touchDist = Vector2::zero;
        return;
    }
    touchDist = now - pointerOld;
    pointerOld = now;
}

void TouchField::OnDisable() {
    pressed = false;
    touchDist = Vector2::zero;
}

void TouchField::OnPointerDown(PointerEventData& e) {
    pressed = true;
    pointerId = e.pointerId;
    pointerOld = e.position;
}

void TouchField::OnPointerUp(PointerEventData& e) {
    // Another pointer's release must not end the drag being followed.
    if (e.pointerId != pointerId) return;
    pressed = false;
    touchDist = Vector2::zero;
}

}  // namespace engine
