#pragma once
// An invisible screen area that turns a finger (or mouse) drag into a per-frame distance: put it on an
// interface object with a raycast-target graphic (an image of alpha 0). While pressed, `touchDist` is how
// far the pointer that pressed it moved since the last frame, in pixels; it is zero while not pressed and
// from the frame of the release on. Widgets above the field (buttons) take their presses first, so they
// never reach the field.
//
// The field follows the pointer by its id: the finger that pressed it, looked up by finger id in the touch
// list (so another finger coming down or going up does not change which one it follows), or the mouse for
// pointer -1. If that finger is no longer on the screen, the drag reads zero.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class TouchField : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    Vector2 touchDist;
    Vector2 pointerOld;
    int pointerId = -1;
    bool pressed = false;

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
};

}  // namespace engine
