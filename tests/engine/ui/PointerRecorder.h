/*
 * Turns pointer callbacks into text in a vector supplied by the caller, so the order of events
 * across several objects can be compared as one list. The handlers go through Note, which joins
 * the event kind to the name of the object the component sits on. Press, release and drag also
 * copy details of the latest event into public fields, which hold their initial values until such
 * an event arrives.
 */
#pragma once
// A component that writes down every pointer event it gets, as "kind:object" lines.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::testing {

class PointerRecorder : public Behaviour,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IDropHandler {
public:
    explicit PointerRecorder(std::vector<std::string>* log) : log_(log) {}

    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData& e) override {
        Note("down");
        lastButton = e.button;
        lastPointerId = e.pointerId;
    }
    void OnPointerUp(PointerEventData& e) override {
        Note("up");
        // Worked out during the callback and kept as a bool, so it can be read after the event
        // data is gone.
        upWasOverMe = e.IsOver(GetGameObject());
    }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& e) override {
        Note("drag");
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnDrop(PointerEventData&) override { Note("drop"); }

    PointerButton lastButton = PointerButton::Left;
    int lastPointerId = -100;
    Vector2 lastDelta;
    bool upWasOverMe = false;

private:
    void Note(const char* what) { log_->push_back(std::string(what) + ":" + GetGameObject().Name()); }
    // Borrowed, not owned: it must be non-null and outlive the component, because Note
    // dereferences it unchecked.
    std::vector<std::string>* log_;
};

}  // namespace engine::testing
