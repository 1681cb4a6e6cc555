#pragma once
// The base of the widgets a player operates (Button, Slider, Toggle): whether it takes input, and the tint
// of its target graphic as the pointer hovers over it and presses it. A widget is interactable when its own
// flag is set and every canvas group above it (up to one that ignores its parents) is interactable; a
// widget that is not interactable shows the disabled tint and refuses clicks, presses and drags. Only the
// primary (left) button presses a widget.

#include "engine/core/Behaviour.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;

enum class SelectionState : uint8_t { Normal, Highlighted, Pressed, Disabled };
enum class SelectableTransition : uint8_t { None, ColorTint };

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    Selectable() = default;
    Selectable(const Selectable& other);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    SelectableTransition transition = SelectableTransition::ColorTint;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // The own flag and the canvas groups above (as of the last layout pass).
    bool IsInteractable() const;
    SelectionState CurrentState() const;
    bool IsPressed() const { return isPointerDown_ && isPointerInside_ && IsInteractable(); }

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // Called by the layout pass with the canvas groups' verdict; re-tints when it changed.
    void SetGroupsAllowInteraction(bool allowed);

protected:
    void EvaluateAndTransition(bool instant);
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    bool interactable_ = true;
    bool groupsAllow_ = true;
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
};

}  // namespace engine
