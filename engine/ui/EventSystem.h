#pragma once
// Pointer routing for the interface. Raw pointer changes (PointerEvent) are posted as they arrive and
// routed at the start of the next frame, after the layout pass, in the order they were posted:
//
// - The object under a pointer is the topmost hit graphic (see Graphic): of the canvas drawn last, the one
//   drawn last. A canvas group that does not block raycasts lets the pointer through to what lies beneath.
// - Enter and exit go to the object under the pointer and to each of its parents up to the first one that
//   was already hovered (and from the old object up to there on exit). The mouse hovers all the time;
//   a finger hovers only while it touches.
// - A press goes to the nearest object (the hit one or a parent) that handles pointer-down, which then
//   gets pointer-up wherever the pointer is released. A click follows when the pointer is released over
//   the same click handler it was pressed on, without a drag having taken the press away.
// - A drag starts once the pointer has moved `pixelDragThreshold` pixels from where it went down (at once
//   for handlers that clear useDragThreshold), on the nearest object that handles drag; begin-drag, then
//   one drag per frame in which the pointer moved, then end-drag and a drop on the object under the pointer
//   at release. If the drag handler is not the pressed object, the press ends (pointer-up, no click).
// - Each mouse button has its own press and drag; they share the mouse's position and hover.
// - A mouse press that an object handles (pointer-down, click or drag) belongs to the interface from the
//   frame of the press through the frame of its release, so the game's buttons leave it out (see Input).
// Positions move by the latest Move of a pointer in the frame (moves are merged per frame). Objects under
// a pointer are looked up again every frame, so hover follows interface objects that move under a still
// pointer.

#include <deque>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class EventSystem {
public:
    static EventSystem& Current();

    // Queues a pointer change for routing at the start of the next frame.
    static void Post(const PointerEvent& event);
    // Every hit graphic's object under a screen point, topmost first (layout of the last pass).
    static void RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& results);
    // Whether the pointer (-1 the mouse, else a finger id) is over an interface object right now.
    static bool IsPointerOverGameObject(int pointerId = PointerEvent::kMousePointerId);
    // Whether an interface object took the current press of this mouse button: true from the frame of the
    // press through the frame of its release (a click within one frame included).
    static bool IsMouseButtonTaken(PointerButton button);

    int pixelDragThreshold = 10;

    // The routing state of a pointer and button; null if that pointer has never been seen.
    const PointerEventData* PointerData(int pointerId, PointerButton button = PointerButton::Left) const;

    // Called by the interface's system each frame, after the layout pass.
    void Process();
    void Clear();

private:
    struct Pointer {
        PointerEventData data;
        bool present = false;  // mouse seen, or finger touching
        bool pressed = false;
        bool raycastThisFrame = false;
        bool taken = false;      // the press belongs to an interface object
        bool releasing = false;  // released this frame: the press stays taken until the next frame
    };
    Pointer& Find(int pointerId, PointerButton button);
    void UpdateRaycast(Pointer& p);
    void HandleEnterExit(PointerEventData& data, GameObject* newTarget);
    void Press(Pointer& p);
    void Release(Pointer& p);
    void Move(Pointer& p, const Vector2& position);
    void Drag(Pointer& p);
    GameObject* Topmost(const Vector2& position);
    void ShareMouseHover();

    std::vector<PointerEvent> queue_;
    std::vector<PointerEvent> routing_;
    std::deque<Pointer> pointers_;  // stable addresses while handlers run
    std::vector<Ref<GameObject>> chain_;
    std::vector<RaycastResult> hits_;
};

}  // namespace engine
