#pragma once
// The count of healing items ("x 3": the filled slots of the heals container), shown prominently while
// health is low and hidden when the player is dead.

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/ui/UserInterfaceBehaviour.h"

namespace Vardex::UserInterface {

class HealsDisplayer : public UserInterfaceBehaviour {
public:
    engine::Ref<engine::Text> m_HealsAmountText;
    std::string m_HealsContainerName = "Backpack";
    float m_LowHealthThreshold = 0.0f;
    engine::Ref<engine::CanvasGroup> m_HealCanvas;

    void OnPostAttachment() override;

private:
    void UpdateHealsCount();
    void OnHealthChanged(float health);
};

}  // namespace Vardex::UserInterface
