#pragma once
// What a pointer handler is told: which pointer (finger id, or -1 for the mouse) and button, where it is
// and how far it moved since its last event, where it went down, the objects it hovers (the object under
// it and that object's parents), the objects that took its press and its drag, and what lies under it now.
// One record per pointer and button lives for the whole run, so handlers may keep nothing of it but may
// read it freely while they are called.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class PointerEventData {
public:
    PointerEventData() { hovered.reserve(16); }

    int pointerId = PointerEvent::kMousePointerId;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;

    Ref<GameObject> pointerEnter;     // the deepest hovered object that handles enter/exit
    Ref<GameObject> pointerPress;     // the object that took the press (handles down, or click)
    Ref<GameObject> rawPointerPress;  // the object under the pointer when it went down
    Ref<GameObject> pointerClick;     // the object that will get the click
    Ref<GameObject> pointerDrag;      // the object that handles the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Every object the pointer is over: the hovered handler object and its parents, deepest first.
    std::vector<Ref<GameObject>> hovered;

    bool eligibleForClick = false;
    bool dragging = false;
    // Set false in OnInitializePotentialDrag to start dragging on the first movement (sliders).
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;  // real time of the last click

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    // Whether the pointer is over `go` (or one of its children) right now.
    bool IsOver(const GameObject& go) const;
    void Use() { used_ = true; }
    bool Used() const { return used_; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

}  // namespace engine
