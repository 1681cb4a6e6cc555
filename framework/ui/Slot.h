#pragma once
// A clickable, draggable place in the interface (an inventory cell, a wheel segment). It tints its graphic
// by state (normal, highlighted, pressed; a selected slot always shows the highlight colour), fading in
// real time so a paused game still sees it, and re-publishes the pointer and drag events the event system
// gives it, with itself as the sender, so a container view or a slot group can listen to all its slots.

#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "framework/core/Message.h"
#include "framework/core/SoundPlayer.h"
#include "framework/ui/UserInterfaceBehaviour.h"

namespace Vardex::UserInterface {

template <class T>
class ContainerInterface;

class Slot : public UserInterfaceBehaviour,
             public engine::IPointerEnterHandler,
             public engine::IPointerExitHandler,
             public engine::IPointerDownHandler,
             public engine::IPointerUpHandler,
             public engine::IBeginDragHandler,
             public engine::IDragHandler,
             public engine::IEndDragHandler {
public:
    enum class State { Normal = 0, Highlighted = 1, Pressed = 2 };

    struct Transition {
        engine::Color NormalColor{0.5f, 0.5f, 0.5f, 1.0f};
        engine::Color HighlightedColor{0.5f, 0.5f, 0.5f, 1.0f};
        engine::Color PressedColor{0.5f, 0.5f, 0.5f, 1.0f};
        float FadeDuration = 0.1f;
    };

    Message<Slot*> Refresh;
    Message<Slot*, engine::PointerEventData*> PointerDown;
    Message<Slot*, engine::PointerEventData*> PointerUp;
    Message<engine::PointerEventData*, Slot*> BeginDrag;
    Message<engine::PointerEventData*, Slot*> Drag;
    Message<engine::PointerEventData*, Slot*> EndDrag;
    Message<State> StateChanged;

    // The graphic that is tinted; the graphic on this object when left empty.
    engine::Ref<engine::Graphic> _Graphic;
    Transition m_Transition;
    SoundPlayer m_PointerDownAudio;

    // The generic container view in the parents (none under an item container view, which is another kind).
    ContainerInterface<Slot>* BaseParent() const;
    State CurrentState() const { return m_State; }
    bool IsSelected() const { return m_Selected; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void Select();
    virtual void Deselect();
    void RefreshState(State state);

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

protected:
    State m_State = State::Normal;
    engine::Ref<engine::Graphic> m_Renderer;
    engine::Ref<ContainerInterface<Slot>> m_BaseParent;
    bool m_Pressed = false;
    bool m_Selected = false;
    bool m_PointerHovering = false;

private:
    void SetRendererColor(const engine::Color& color);
};

}  // namespace Vardex::UserInterface
