#pragma once
// The touch look's drag area: an invisible screen area that turns the movement of the finger that
// pressed it into a per-frame drag distance (TouchDist, pixels; zero while not pressed and from the frame
// of the release on). The engine's TouchField does the tracking, by finger id, so a second finger (the
// grenade button) coming down or lifting never makes the view jump; this component gives its state the
// names the look reads.

#include "engine/input/TouchField.h"
#include "engine/math/Vector2.h"

class FixedTouchField : public engine::TouchField {
public:
    engine::Vector2 TouchDist;   // drag since the previous frame
    engine::Vector2 PointerOld;  // the finger's position in the previous frame
    int PointerId = -1;          // the pointer that pressed the area (-1: the mouse)
    bool Pressed = false;

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    void CopyState();
};
