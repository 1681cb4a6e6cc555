/*
 * Connects the interface to a player and turns raw input into the pointer message and the wheel
 * activity. AttachToPlayer gathers the behaviours once and runs them through two attachment
 * passes. The definitions at the end are the way back: a behaviour finds its manager, then the
 * player, then the inventory, and gets null when a link is missing.
 */
#include "framework/ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "framework/core/Player.h"
#include "framework/items/Inventory.h"
#include "framework/ui/UserInterfaceBehaviour.h"

namespace Vardex::UserInterface {

void UIManager::AttachToPlayer(Vardex::Player& player) {
    if (engine::Canvas* canvas = m_Canvas.Get(); canvas && !canvas->IsActiveAndEnabled())
        canvas->GetGameObject().SetActive(true);
    if (!m_Collected) {
        m_Collected = true;
        for (UserInterfaceBehaviour* behaviour :
             GetGameObject().GetComponentsInChildren<UserInterfaceBehaviour>(true))
            m_UIBehaviours.emplace_back(behaviour);
    }
    // Set before the callbacks, because behaviours reach the player through this manager.
    m_Player = &player;
    // Entries destroyed since the first attachment (slots regenerated, say) are skipped.
    for (const auto& behaviour : m_UIBehaviours)
        if (UserInterfaceBehaviour* live = behaviour.Get()) live->OnAttachment();
    // A second pass, so every live behaviour has had its OnAttachment before the first
    // OnPostAttachment.
    for (const auto& behaviour : m_UIBehaviours)
        if (UserInterfaceBehaviour* live = behaviour.Get()) live->OnPostAttachment();
}

void UIManager::Update() {
    if (engine::Input::GetMouseButtonDown(0)) PointerDown.Send();
    Vardex::Player* player = m_Player.Get();
    if (engine::Input::GetKey(m_ItemWheelKey)) {
        // While the key is held a refused start is tried again each frame; the view is locked only
        // once the wheel has started.
        if (!ItemWheel.Active() && ItemWheel.TryStart() && player) player->ViewLocked.Set(true);
    } else if (ItemWheel.Active() && ItemWheel.TryStop() && player) {
        player->ViewLocked.Set(false);
    }
}

UIManager* UserInterfaceBehaviour::Manager() {
    if (UIManager* manager = m_Manager.Get()) return manager;
    UIManager* found = GetGameObject().GetComponentInChildren<UIManager>(true);
    if (!found) found = GetGameObject().GetComponentInParent<UIManager>(true);
    // A failed search stores null, so the next call searches again.
    m_Manager = found;
    return found;
}

Vardex::Player* UserInterfaceBehaviour::Player() {
    UIManager* manager = Manager();
    return manager ? manager->Player() : nullptr;
}

Vardex::Inventory* UserInterfaceBehaviour::PlayerStorage() {
    Vardex::Player* player = Player();
    return player ? player->Inventory() : nullptr;
}

}  // namespace Vardex::UserInterface
