#pragma once
// Fades a framework panel's canvas group in and out as the panel is shown and hidden, in real time (so a
// pause menu fades while the game stands still). The panels' animator only scales them; without this a
// hidden panel would stay drawn.

#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ui/Panel.h"

namespace Sandbox {

class PanelFade : public engine::Behaviour {
public:
    engine::Ref<Vardex::UserInterface::Panel> m_Panel;
    float m_FadeSeconds = 0.15f;

    void Awake() override;
    void Update() override;

private:
    void OnVisibilityChanged(bool visible) { m_Target = visible ? 1.0f : 0.0f; }

    float m_Target = 0.0f;
};

}  // namespace Sandbox
