/*
 * Redraws on events instead of polling: container changes and the end of healing recount the
 * items, and health changes set the canvas alpha. Without a player nothing is subscribed.
 */
#include "framework/ui/HealsDisplayer.h"

#include "engine/core/GameObject.h"
#include "framework/core/Player.h"
#include "framework/items/Inventory.h"

namespace Vardex::UserInterface {

void HealsDisplayer::OnPostAttachment() {
    Vardex::Player* player = Player();
    if (!player) return;
    UpdateHealsCount();
    if (Vardex::Inventory* inventory = PlayerStorage())
        inventory->ContainerChanged.AddListener({this, &HealsDisplayer::UpdateHealsCount});
    player->Healing.AddStopListener({this, &HealsDisplayer::UpdateHealsCount});
    player->Health.AddChangeListener({this, &HealsDisplayer::OnHealthChanged});
    // Run once by hand, so the canvas fits the current health before the first change arrives.
    OnHealthChanged(player->Health.Get());
}

void HealsDisplayer::UpdateHealsCount() {
    engine::Text* text = m_HealsAmountText.Get();
    if (!text) return;
    Vardex::Inventory* inventory = PlayerStorage();
    ItemContainerPtr container = inventory ? inventory->GetContainerWithName(m_HealsContainerName) : nullptr;
    if (!container) {
        text->SetText("NULL");
        return;
    }
    // Filled slots are counted, not units: a stack of five adds one.
    int count = 0;
    for (const ItemSlotPtr& slot : container->Slots())
        if (slot->HasItem()) ++count;
    text->SetText("x " + std::to_string(count));
}

void HealsDisplayer::OnHealthChanged(float health) {
    engine::CanvasGroup* group = m_HealCanvas.Get();
    if (!group) return;
    // Tested first because zero also lies below a positive threshold and would otherwise show the
    // canvas.
    if (health == 0.0f)
        group->SetAlpha(0.0f);
    else if (health < m_LowHealthThreshold)
        group->SetAlpha(1.0f);
    else if (group->GetGameObject().ActiveSelf())
        group->SetAlpha(0.0f);
}

}  // namespace Vardex::UserInterface
