#pragma once
// The base of every interface component: it finds the UIManager (own object and children first, then the
// parents), and through it the attached player and the player's inventory. The manager calls
// OnAttachment on every component below it, then OnPostAttachment; components connect to the player's
// members in the second pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace Vardex {
class Player;
class Inventory;
}  // namespace Vardex

namespace Vardex::UserInterface {

class UIManager;

class UserInterfaceBehaviour : public engine::Behaviour {
public:
    UIManager* Manager();
    // None without a manager.
    Vardex::Player* Player();
    Vardex::Inventory* PlayerStorage();

    virtual void OnAttachment() {}
    virtual void OnPostAttachment() {}

protected:
    engine::Ref<UIManager> m_Manager;
};

}  // namespace Vardex::UserInterface
