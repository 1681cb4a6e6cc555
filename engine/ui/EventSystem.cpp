#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr float kDoubleClickTime = 0.3f;

template <class H>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.Components()) {
        if (!dynamic_cast<H*>(c.get())) continue;
        const auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (!b || b->IsActiveAndEnabled()) return true;
    }
    return false;
}

// Calls every active handler of that kind on the object. Handlers may destroy things; the object is
// looked up again after each call.
template <class H, class F>
bool Execute(GameObject* target, F&& call) {
    if (!target) return false;
    Ref<GameObject> ref(target);
    bool handled = false;
    for (size_t i = 0; ref && i < ref->Components().size(); ++i) {
        Component* c = ref->Components()[i].get();
        H* h = dynamic_cast<H*>(c);
        if (!h) continue;
        if (const auto* b = dynamic_cast<const Behaviour*>(c); b && !b->IsActiveAndEnabled()) continue;
        Ref<Component> alive(c);
        call(*h);
        handled = true;
        if (!alive) break;
    }
    return handled;
}

// The nearest object from `start` up through its parents that handles H.
template <class H>
GameObject* HandlerInHierarchy(GameObject* start) {
    for (GameObject* go = start; go;) {
        if (HasHandler<H>(*go)) return go;
        Transform* parent = go->GetTransform().Parent();
        go = parent ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

GameObject* ParentObject(GameObject* go) {
    Transform* p = go ? go->GetTransform().Parent() : nullptr;
    return p ? &p->GetGameObject() : nullptr;
}

}  // namespace

EventSystem& EventSystem::Current() {
    return UiSystem::Get().Events();
}

void EventSystem::Post(const PointerEvent& event) {
    Current().queue_.push_back(event);
}

void EventSystem::RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& results) {
    UiSystem::Get().Raycast(screenPosition, results, false);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const PointerEventData* d = Current().PointerData(pointerId, PointerButton::Left);
    return d && d->pointerCurrentRaycast.IsValid();
}

bool EventSystem::IsMouseButtonTaken(PointerButton button) {
    for (const Pointer& p : Current().pointers_)
        if (p.data.pointerId == PointerEvent::kMousePointerId && p.data.button == button) return p.taken;
    return false;
}

const PointerEventData* EventSystem::PointerData(int pointerId, PointerButton button) const {
    for (const Pointer& p : pointers_)
        if (p.data.pointerId == pointerId && p.data.button == button) return &p.data;
    return nullptr;
}

EventSystem::Pointer& EventSystem::Find(int pointerId, PointerButton button) {
    for (Pointer& p : pointers_)
        if (p.data.pointerId == pointerId && p.data.button == button) return p;
    Pointer& p = pointers_.emplace_back();
    p.data.pointerId = pointerId;
    p.data.button = button;
    return p;
}

void EventSystem::Clear() {
    queue_.clear();
    routing_.clear();
    pointers_.clear();
    chain_.clear();
}

GameObject* EventSystem::Topmost(const Vector2& position) {
    UiSystem::Get().Raycast(position, hits_, true);
    return hits_.empty() ? nullptr : hits_.front().gameObject.Get();
}

void EventSystem::UpdateRaycast(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* top = Topmost(d.position);
    d.pointerCurrentRaycast.gameObject = top;
    d.pointerCurrentRaycast.screenPosition = d.position;
    p.raycastThisFrame = true;
    // Only the primary entry of a pointer hovers (mouse buttons share it).
    if (d.button == PointerButton::Left) HandleEnterExit(d, top);
}

void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newTarget) {
    GameObject* current = d.pointerEnter.Get();
    if (!newTarget || !current) {
        chain_.assign(d.hovered.begin(), d.hovered.end());
        d.hovered.clear();
        for (auto& ref : chain_)
            Execute<IPointerExitHandler>(ref.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
        if (!newTarget) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (current == newTarget) return;

    // The deepest object both chains share: exits and enters stop there.
    GameObject* common = nullptr;
    for (GameObject* a = current; a && !common; a = ParentObject(a))
        for (GameObject* b = newTarget; b; b = ParentObject(b))
            if (a == b) {
                common = a;
                break;
            }

    if (current) {
        chain_.clear();
        for (GameObject* t = current; t && t != common; t = ParentObject(t)) chain_.emplace_back(t);
        for (auto& ref : chain_) {
            GameObject* go = ref.Get();
            if (!go) continue;
            Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
            std::erase(d.hovered, ref);
        }
    }
    d.pointerEnter = newTarget;
    chain_.clear();
    for (GameObject* t = newTarget; t && t != common; t = ParentObject(t)) chain_.emplace_back(t);
    for (auto& ref : chain_) {
        GameObject* go = ref.Get();
        if (!go) continue;
        Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
        d.hovered.push_back(ref);
    }
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& d = p.data;
    p.pressed = true;
    d.Reset();
    d.eligibleForClick = true;
    d.delta = Vector2::zero;
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    Ref<GameObject> overRef(over);
    GameObject* pressed = HandlerInHierarchy<IPointerDownHandler>(over);
    if (pressed) Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    GameObject* click = HandlerInHierarchy<IPointerClickHandler>(overRef.Get());
    if (!pressed) pressed = click;

    const float now = Time::UnscaledTime();
    if (pressed && pressed == d.pointerPress.Get() && now - d.clickTime < kDoubleClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;

    d.pointerPress = pressed;
    d.rawPointerPress = overRef.Get();
    d.pointerClick = click;
    d.pointerDrag = HandlerInHierarchy<IDragHandler>(overRef.Get());
    p.taken = d.pointerPress || d.pointerDrag;
    p.releasing = false;
    if (GameObject* drag = d.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Release(Pointer& p) {
    PointerEventData& d = p.data;
    p.pressed = false;
    p.releasing = p.taken;
    Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });

    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    Ref<GameObject> overRef(over);
    GameObject* clickHere = HandlerInHierarchy<IPointerClickHandler>(over);
    if (d.eligibleForClick && clickHere && d.pointerClick.Get() == clickHere)
        Execute<IPointerClickHandler>(clickHere, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging && d.pointerDrag.Get())
        if (GameObject* drop = HandlerInHierarchy<IDropHandler>(overRef.Get()))
            Execute<IDropHandler>(drop, [&](IDropHandler& h) { h.OnDrop(d); });

    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerClick = nullptr;
    if (d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.Get();
    if (!p.pressed || !drag) return;
    if (!d.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        if (d.useDragThreshold && (d.position - d.pressPosition).SqrMagnitude() < threshold * threshold)
            return;
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        if (d.pointerPress.Get() != d.pointerDrag.Get()) {
            Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    if (d.dragging && d.IsPointerMoving())
        Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Move(Pointer& p, const Vector2& position) {
    p.data.delta = position - p.data.position;
    p.data.position = position;
}

void EventSystem::Process() {
    for (Pointer& p : pointers_) {
        p.raycastThisFrame = false;
        p.data.delta = Vector2::zero;
        if (p.releasing) p.taken = p.releasing = false;
    }
    // Handlers may post more changes while these are routed; those wait for the next frame.
    routing_.swap(queue_);
    queue_.clear();
    for (size_t i = 0; i < routing_.size(); ++i) {
        const PointerEvent e = routing_[i];
        if (e.kind == PointerEventKind::Move) {
            // Only the last move of a pointer before its next press or release counts.
            bool later = false;
            for (size_t k = i + 1; k < routing_.size(); ++k) {
                if (routing_[k].pointerId != e.pointerId) continue;
                later = routing_[k].kind == PointerEventKind::Move;
                break;
            }
            if (later) continue;
        }
        if (e.IsMouse()) {
            // The mouse's three buttons move together.
            Pointer* main = nullptr;
            for (PointerButton b : {PointerButton::Left, PointerButton::Right, PointerButton::Middle}) {
                Pointer& p = Find(PointerEvent::kMousePointerId, b);
                const Vector2 before = p.data.position;
                Move(p, e.position);
                p.data.delta = p.present ? p.data.position - before : Vector2::zero;
                p.present = true;
                if (b == PointerButton::Left) main = &p;
            }
            UpdateRaycast(*main);
            ShareMouseHover();
        } else {
            Pointer& p = Find(e.pointerId, PointerButton::Left);
            const Vector2 before = p.data.position;
            Move(p, e.position);
            if (!p.present)
                p.data.delta = Vector2::zero;
            else
                p.data.delta = p.data.position - before;
            if (e.kind == PointerEventKind::Down) p.present = true;
            if (p.present) UpdateRaycast(p);
        }
        Pointer& p = Find(e.pointerId, e.IsMouse() ? e.button : PointerButton::Left);
        switch (e.kind) {
            case PointerEventKind::Down:
                if (p.pressed) Release(p);  // a lost release: end the old press first
                Press(p);
                break;
            case PointerEventKind::Up:
                if (p.pressed) Release(p);
                if (!e.IsMouse()) {
                    HandleEnterExit(p.data, nullptr);
                    p.data.pointerCurrentRaycast = {};
                    p.present = false;
                }
                break;
            case PointerEventKind::Move:
                if (e.IsMouse()) {
                    for (PointerButton b : {PointerButton::Left, PointerButton::Right, PointerButton::Middle})
                        Drag(Find(PointerEvent::kMousePointerId, b));
                } else {
                    Drag(p);
                }
                break;
        }
    }
    routing_.clear();
    // Things may have moved under pointers that did not.
    bool mouseLooked = false;
    for (Pointer& p : pointers_)
        if (p.present && !p.raycastThisFrame && p.data.button == PointerButton::Left) {
            UpdateRaycast(p);
            mouseLooked |= p.data.pointerId == PointerEvent::kMousePointerId;
        }
    if (mouseLooked) ShareMouseHover();
}

void EventSystem::ShareMouseHover() {
    const PointerEventData& main = Find(PointerEvent::kMousePointerId, PointerButton::Left).data;
    for (PointerButton b : {PointerButton::Right, PointerButton::Middle}) {
        Pointer& p = Find(PointerEvent::kMousePointerId, b);
        p.data.pointerCurrentRaycast = main.pointerCurrentRaycast;
        p.data.hovered = main.hovered;
        p.data.pointerEnter = main.pointerEnter;
        p.raycastThisFrame = true;
    }
}

}  // namespace engine
