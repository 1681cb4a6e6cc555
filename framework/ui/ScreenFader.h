#pragma once
// Blacks the screen out when the player dies and fades it back in at attachment and on respawn. The fade
// speeds up the longer it runs: with the defaults a fade from opaque to clear takes about 1.77 seconds.

#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "framework/ui/UserInterfaceBehaviour.h"

namespace Vardex::UserInterface {

class ScreenFader : public UserInterfaceBehaviour {
public:
    engine::Ref<engine::Image> m_Image;
    float m_FadeSpeed = 0.3f;
    float m_FadePause = 1.0f;
    float m_CurrentFadeSpeed = 1.0f;

    void OnPostAttachment() override;

private:
    void On_Death();
    void On_Respawn();
    void StartFade(float targetAlpha, float pause);
    engine::Routine Fade(float targetAlpha, float pause);
};

}  // namespace Vardex::UserInterface
