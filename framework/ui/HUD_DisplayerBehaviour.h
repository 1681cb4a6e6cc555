#pragma once
// The base of the HUD's displayers: an interface component that may switch its panel on and off.

#include "framework/ui/UserInterfaceBehaviour.h"

namespace Vardex::UserInterface {

enum class HUD_DisplayerActivateFlag {
    None,
    Player_TakeDamage,
    Player_UseItem,
    Player_ChangeItem,
    Player_Reload
};

class HUD_DisplayerBehaviour : public UserInterfaceBehaviour {
public:
    void OnAttachment() override {}
    virtual void EnablePanel(bool) {}
};

}  // namespace Vardex::UserInterface
