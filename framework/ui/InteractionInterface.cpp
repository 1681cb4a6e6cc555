/*
 * Reacts to two player values, what the view rests on and the held item, by switching between the
 * main and the swap animator. OnRaycastChanged decides whether a pickup needs a swap and remembers
 * it in m_ItemPickup. Update then reads that pickup's progress each frame to fill the swap icon,
 * and ForgetPickup ends the link.
 */
#include "framework/ui/InteractionInterface.h"

#include <algorithm>

#include "framework/core/Player.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemData.h"
#include "framework/items/ItemPickup.h"
#include "framework/player/RaycastData.h"

namespace Vardex::UserInterface {

namespace {
void SetShow(const engine::Ref<engine::Animator>& animator, bool show) {
    if (engine::Animator* live = animator.Get()) live->SetBool("Show", show);
}

// An item without data, or no item, leaves the former sprite in place.
void ShowIcon(const engine::Ref<engine::Image>& image, const std::shared_ptr<SaveableItem>& item) {
    engine::Image* live = image.Get();
    const ItemData* data = item ? item->Data() : nullptr;
    if (live && data) live->sprite = data->Icon();
}
}  // namespace

float InteractionInterface::SwapFill(float progress, float swapTime) {
    // Written as a negation so that a NaN swap time also counts as no time at all.
    if (!(swapTime > 0.0f)) return 1.0f;
    const float fill = progress / swapTime;
    // Only NaN differs from itself, so an undefined quotient gives an empty icon. Progress 0.3 of
    // a swap time of 0.5 gives 0.6, and 0.7 is clamped to 1.
    return fill == fill ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
}

void InteractionInterface::OnPostAttachment() {
    Vardex::Player* player = Player();
    if (!player) return;
    player->RaycastData.AddChangeListener({this, &InteractionInterface::OnRaycastChanged});
    player->EquippedItem.AddChangeListener({this, &InteractionInterface::OnHeldItemChanged});
}

// The mark sits on the pickup itself, so it has to be taken off while the reference is still held.
void InteractionInterface::ForgetPickup() {
    if (ItemPickup* pickup = m_ItemPickup.Get()) pickup->SetNeedToSwap(false);
    m_ItemPickup = nullptr;
}

void InteractionInterface::OnRaycastChanged(const std::shared_ptr<RaycastData>& data) {
    m_RaycastData = data;
    if (!data || !data->IsInteractive()) {
        SetShow(m_MainAnimator, false);
        SetShow(m_SwapAnimator, false);
        ForgetPickup();
        return;
    }
    SetShow(m_MainAnimator, true);
    if (!m_WeaponSwapping.SwapIcon.Get()) return;
    InteractiveObject* object = data->InteractiveObject();
    if (engine::Text* text = m_MainText.Get()) text->SetText(object->InteractionText());
    Vardex::Player& player = *Player();
    const auto& held = player.EquippedItem.Get();
    auto* pickup = dynamic_cast<ItemPickup*>(object);
    Vardex::Inventory* inventory = PlayerStorage();
    ItemContainerPtr target =
        pickup && inventory ? inventory->GetContainerWithFlags(pickup->TargetContainers()) : nullptr;
    // The null tests stand before the uses that depend on them. A target container with room left
    // fails the last test, and the plain prompt stays.
    if (held && player.ItemIsSwappable.Try(held) && pickup && pickup->ItemInstance() &&
        player.ItemIsSwappable.Try(pickup->ItemInstance()) && target && target->ContainerIsFull()) {
        m_ItemPickup = pickup;
        pickup->SetNeedToSwap(true);
        ShowIcon(m_WeaponSwapping.EquippedItemImg, held);
        ShowIcon(m_WeaponSwapping.GroundItemImg, pickup->ItemInstance());
        EnableSwapView(true);
    } else {
        EnableSwapView(false);
    }
}

// Works from the player's current raycast value. No value hides both animators, while a value that
// is not interactive leaves them as they are. Turning the view off also unmarks the remembered
// pickup but keeps the reference to it.
void InteractionInterface::EnableSwapView(bool enable) {
    Vardex::Player* player = Player();
    const auto& data = player ? player->RaycastData.Get() : nullptr;
    if (!data) {
        SetShow(m_MainAnimator, false);
        SetShow(m_SwapAnimator, false);
    } else if (data->IsInteractive()) {
        SetShow(m_MainAnimator, !enable);
        SetShow(m_SwapAnimator, enable);
    }
    if (!enable)
        if (ItemPickup* pickup = m_ItemPickup.Get()) pickup->SetNeedToSwap(false);
}

void InteractionInterface::OnHeldItemChanged(const std::shared_ptr<SaveableItem>& item) {
    if (item) ShowIcon(m_WeaponSwapping.EquippedItemImg, item);
    EnableSwapView(item != nullptr);
}

void InteractionInterface::Update() {
    ItemPickup* pickup = m_ItemPickup.Get();
    engine::Image* icon = m_WeaponSwapping.SwapIcon.Get();
    if (pickup && icon) icon->SetFillAmount(SwapFill(pickup->InterractionProgress, pickup->SwapTime()));
}

}  // namespace Vardex::UserInterface
