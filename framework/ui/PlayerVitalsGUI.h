#pragma once
// The health and stamina bars: each filled to its value over 100.

#include "engine/ui/Image.h"
#include "framework/ui/UserInterfaceBehaviour.h"

namespace Vardex::UserInterface {

class PlayerVitalsGUI : public UserInterfaceBehaviour {
public:
    engine::Ref<engine::Image> m_HealthBar;
    engine::Ref<engine::Image> m_StaminaBar;

    void OnPostAttachment() override;

private:
    void OnHealthChanged(float health);
    void OnStaminaChanged(float stamina);
};

}  // namespace Vardex::UserInterface
