/*
 * Keeps a view in step with one item slot by listening to its Changed message. Linking and each
 * change lead to DoRefresh, which draws through ShowItem and then sends Refresh. GetItemUI uses
 * the same drawing on a copy of the object, so the drag picture looks like the slot it came from.
 */
#include "framework/ui/ItemSlotInterface.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/items/ItemData.h"
#include "framework/ui/ItemContainerInterface.h"

namespace Vardex::UserInterface {

namespace {
// Either target may be missing. Without an item both are switched off; an item without data still
// enables the icon but leaves its sprite alone.
void ShowItem(engine::Image* icon, engine::Text* stack, const SaveableItem* item) {
    const ItemData* data = item ? item->Data() : nullptr;
    if (icon) {
        icon->SetEnabled(item != nullptr);
        if (data) icon->sprite = data->Icon();
    }
    if (stack) {
        const bool several = item && item->CurrentStackSize() > 1;
        stack->SetEnabled(several);
        if (several) stack->SetText(StackText(item->CurrentStackSize()));
    }
}
}  // namespace

ItemContainerInterface* ItemSlotInterface::Parent() const {
    return m_Parent.Get();
}

std::string StackText(int stack) {
    return "x" + std::to_string(stack);
}

void ItemSlotInterface::Awake() {
    Slot::Awake();
    // Looked up once and kept, so Parent answers from this reference and does not search again.
    m_Parent = GetGameObject().GetComponentInParent<ItemContainerInterface>(true);
    StateChanged.AddListener({this, &ItemSlotInterface::OnStateChanged});
    OnStateChanged(m_State);  // the stack text starts in the colour of the slot's state, not its own
}

void ItemSlotInterface::OnDestroy() {
    // The item slot is shared and can outlive the view; a listener left on it would call a
    // destroyed object.
    UnlinkFromSlot();
    Slot::OnDestroy();
}

const ItemSlotPtr& ItemSlotInterface::ItemSlot() const {
    if (!m_ItemSlot) engine::Debug::LogError("No item slot is linked to this interface.");
    return m_ItemSlot;
}

void ItemSlotInterface::LinkToSlot(const ItemSlotPtr& itemSlot) {
    // Must come before the pointer is replaced, or the old slot could no longer be reached and
    // would go on triggering redraws. A null slot is accepted and draws an empty view.
    UnlinkFromSlot();
    m_ItemSlot = itemSlot;
    if (m_ItemSlot) m_ItemSlot->Changed.AddListener({this, &ItemSlotInterface::OnSlotChanged});
    DoRefresh();
}

void ItemSlotInterface::UnlinkFromSlot() {
    if (m_ItemSlot) m_ItemSlot->Changed.RemoveListener({this, &ItemSlotInterface::OnSlotChanged});
}

void ItemSlotInterface::OnSlotChanged(const ItemSlotPtr&) {
    DoRefresh();
}

void ItemSlotInterface::OnStateChanged(const State& state) {
    // States other than Normal share the highlight colour.
    if (engine::Text* stack = m_Stack.Get())
        stack->color = state == State::Normal ? m_NormalStackColor : m_HighlightStackColor;
}

void ItemSlotInterface::DoRefresh() {
    ShowItem(m_Icon.Get(), m_Stack.Get(), m_ItemSlot ? m_ItemSlot->Item().get() : nullptr);
    // Sent after drawing, so listeners find the view up to date.
    Refresh.Send(this);
}

// The caller has to destroy the copy's object when done with it, as ItemDragHandler does in
// EndDrag.
engine::RectTransform* ItemSlotInterface::GetItemUI(const SaveableItemPtr& item, float alpha,
                                                    engine::Transform* parent) {
    if (!item) return nullptr;
    if (!parent) parent = GetTransform().Parent();
    engine::GameObject* copy = engine::Instantiate(&GetGameObject(), parent, [](engine::GameObject& go) {
        // The picture is not a view of any slot.
        if (auto* view = go.GetComponent<ItemSlotInterface>()) view->m_ItemSlot = nullptr;
    });
    if (!copy) return nullptr;
    auto* view = copy->GetComponent<ItemSlotInterface>();
    // The copy is only a picture, so its slot behaviour and its _Graphic are switched off before
    // the item is drawn.
    view->SetEnabled(false);
    if (engine::Graphic* graphic = view->_Graphic.Get()) graphic->SetEnabled(false);
    ShowItem(view->m_Icon.Get(), view->m_Stack.Get(), item.get());
    // A group on the copied object is reused; its alpha fades the icon and the stack text
    // together.
    auto* group = copy->GetComponent<engine::CanvasGroup>();
    if (!group) group = copy->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(alpha);
    group->interactable = false;
    // It lies over the slots while it follows the pointer: the drop must reach what is beneath.
    group->blocksRaycasts = false;
    return engine::RectTransform::Of(*copy);
}

}  // namespace Vardex::UserInterface
