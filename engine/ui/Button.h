#pragma once
// A button: a click with the primary button (pressed and released over it without dragging) runs
// `onClick` — the calls the scene bound to it, then the listeners added at run time — while the button is
// interactable. Its target graphic is tinted on hover and press (see Selectable).

#include "engine/core/ActionList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    ActionList<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // What a click does, for code that presses the button itself: nothing unless active and interactable.
    void Press();
};

}  // namespace engine
