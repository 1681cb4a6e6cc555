#pragma once
// A view of a row of slots: it makes one copy of a slot template per slot under a parent, keeps them in
// order, re-publishes every slot's redraw, pointer and drag events as its own (with the slot), and keeps
// one of them selected. T is the slot type it generates (Slot, or an item slot view).
//
//   view->m_SlotTemplate = templateSlot;   view->m_SlotsParent = &grid->GetTransform();
//   view->GenerateSlots(8);                // the old copies go, eight new ones follow the template
//   view->SlotPointerUp.AddListener(...);  // any slot released
//
// Regenerating destroys every child of the parent that carries a T, except the template, wherever it
// stands among the children. Without a template nothing changes and the old slots stay.

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/Slot.h"

namespace Vardex::UserInterface {

template <class T>
class ContainerInterface : public UserInterfaceBehaviour {
    static_assert(std::is_base_of_v<Slot, T>, "a container view holds slots");

public:
    Message<T*> SlotInterfaceRefresh;
    Message<T*, engine::PointerEventData*> SlotPointerDown;
    Message<T*, engine::PointerEventData*> SlotPointerUp;
    Message<engine::PointerEventData*, T*> SlotBeginDrag;
    Message<engine::PointerEventData*, T*> SlotDrag;
    Message<engine::PointerEventData*, T*> SlotEndDrag;

    engine::Ref<T> m_SlotTemplate;
    // Where the slots are made; this object when empty.
    engine::Ref<engine::Transform> m_SlotsParent;
    int m_DefaultSlotCount = 1;
    bool m_DisableTemplateAfterGen = false;

    const std::vector<engine::Ref<T>>& SlotInterfaces() const { return m_SlotInterfaces; }
    T* Selected() const { return m_Selected.Get(); }

    bool GenerateSlots() { return GenerateSlots(m_DefaultSlotCount); }
    virtual bool GenerateSlots(int count);

    // Ignored for an index out of range or the slot already selected.
    void Select(int index);
    // Ignored for the selected slot or a slot that is not one of these.
    void Select(T* slot);
    void DeselectAll();

protected:
    std::vector<engine::Ref<T>> m_SlotInterfaces;
    engine::Ref<T> m_Selected;

private:
    void Listen(Slot& slot, bool listen);
    void OnSlotRefresh(Slot* const& slot) { SlotInterfaceRefresh.Send(static_cast<T*>(slot)); }
    void OnSlotPointerDown(Slot* const& slot, engine::PointerEventData* const& data) {
        SlotPointerDown.Send(static_cast<T*>(slot), data);
    }
    void OnSlotPointerUp(Slot* const& slot, engine::PointerEventData* const& data) {
        SlotPointerUp.Send(static_cast<T*>(slot), data);
    }
    void OnSlotBeginDrag(engine::PointerEventData* const& data, Slot* const& slot) {
        SlotBeginDrag.Send(data, static_cast<T*>(slot));
    }
    void OnSlotDrag(engine::PointerEventData* const& data, Slot* const& slot) {
        SlotDrag.Send(data, static_cast<T*>(slot));
    }
    void OnSlotEndDrag(engine::PointerEventData* const& data, Slot* const& slot) {
        SlotEndDrag.Send(data, static_cast<T*>(slot));
    }
};

template <class T>
bool ContainerInterface<T>::GenerateSlots(int count) {
    T* slotTemplate = m_SlotTemplate.Get();
    if (!slotTemplate) {
        engine::Debug::LogError("No slot template is provided, can't generate any slots.");
        return false;
    }
    engine::Transform* parent = m_SlotsParent.Get();
    if (!parent) {
        engine::Debug::LogWarning("The slots parent is not assigned. Will parent them under this object.");
        parent = &GetTransform();
    }
    for (const auto& old : m_SlotInterfaces)
        if (T* slot = old.Get()) Listen(*slot, false);

    engine::GameObject& templateObject = slotTemplate->GetGameObject();
    for (int i = parent->ChildCount() - 1; i >= 0; --i) {
        engine::GameObject& child = parent->GetChild(i)->GetGameObject();
        if (&child != &templateObject && child.GetComponent<T>()) engine::DestroyImmediate(&child);
    }

    const bool templateWasActive = templateObject.ActiveSelf();
    templateObject.SetActive(true);
    m_SlotInterfaces.clear();
    m_Selected = nullptr;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Instantiate(&templateObject, parent);
        T* slot = copy ? copy->GetComponent<T>() : nullptr;
        if (!slot) continue;
        m_SlotInterfaces.emplace_back(slot);
        Listen(*slot, true);
    }
    if (auto* rect = engine::RectTransform::Of(templateObject)) rect->SetAnchoredPosition({0.0f, 0.0f});
    templateObject.SetActive(templateWasActive && !m_DisableTemplateAfterGen);
    return true;
}

template <class T>
void ContainerInterface<T>::Listen(Slot& slot, bool listen) {
    const auto apply = [listen](auto& message, const auto& listener) {
        if (listen)
            message.AddListener(listener);
        else
            message.RemoveListener(listener);
    };
    apply(slot.Refresh, Listener<Slot*>{this, &ContainerInterface::OnSlotRefresh});
    apply(slot.PointerDown,
          Listener<Slot*, engine::PointerEventData*>{this, &ContainerInterface::OnSlotPointerDown});
    apply(slot.PointerUp,
          Listener<Slot*, engine::PointerEventData*>{this, &ContainerInterface::OnSlotPointerUp});
    apply(slot.BeginDrag,
          Listener<engine::PointerEventData*, Slot*>{this, &ContainerInterface::OnSlotBeginDrag});
    apply(slot.Drag, Listener<engine::PointerEventData*, Slot*>{this, &ContainerInterface::OnSlotDrag});
    apply(slot.EndDrag, Listener<engine::PointerEventData*, Slot*>{this, &ContainerInterface::OnSlotEndDrag});
}

template <class T>
void ContainerInterface<T>::Select(int index) {
    if (index < 0 || index >= static_cast<int>(m_SlotInterfaces.size())) return;
    T* slot = m_SlotInterfaces[static_cast<size_t>(index)].Get();
    if (!slot || slot == m_Selected.Get()) return;
    if (T* previous = m_Selected.Get()) previous->Deselect();
    m_Selected = slot;
    slot->Select();
}

template <class T>
void ContainerInterface<T>::Select(T* slot) {
    if (!slot || slot == m_Selected.Get()) return;
    for (size_t i = 0; i < m_SlotInterfaces.size(); ++i)
        if (m_SlotInterfaces[i].Get() == slot) return Select(static_cast<int>(i));
}

template <class T>
void ContainerInterface<T>::DeselectAll() {
    for (const auto& entry : m_SlotInterfaces)
        if (T* slot = entry.Get()) slot->Deselect();
    m_Selected = nullptr;
}

}  // namespace Vardex::UserInterface
