/*
 * Drives the alpha of one image from the player's death and respawn events. Each fade starts
 * through StartFade, which first stops the running one, so two routines never pull the alpha in
 * opposite directions.
 */
#include "framework/ui/ScreenFader.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "framework/core/Player.h"

namespace Vardex::UserInterface {

void ScreenFader::OnPostAttachment() {
    Vardex::Player* player = Player();
    if (!player) return;
    player->Death.AddListener({this, &ScreenFader::On_Death});
    player->Respawn.AddListener({this, &ScreenFader::On_Respawn});
    if (engine::Image* image = m_Image.Get()) image->color.a = 1.0f;
    StartFade(0.0f, m_FadePause);
}

void ScreenFader::On_Death() {
    StartFade(1.0f, 0.0f);
}

void ScreenFader::On_Respawn() {
    StartFade(0.0f, m_FadePause);
}

void ScreenFader::StartFade(float targetAlpha, float pause) {
    StopAllRoutines();
    if (m_Image.Get()) StartRoutine(Fade(targetAlpha, pause));
}

engine::Routine ScreenFader::Fade(float targetAlpha, float pause) {
    m_CurrentFadeSpeed = 1.0f;
    if (pause > 0.0f) co_await engine::Seconds{pause};
    while (engine::Image* image = m_Image.Get()) {
        if (image->color.a == targetAlpha) break;
        const float dt = engine::Time::DeltaTime();
        const float step = dt * m_FadeSpeed * m_CurrentFadeSpeed;
        const float a = image->color.a;
        // The clamp lands exactly on the target, which the equality test above needs to end the
        // loop.
        image->color.a = a < targetAlpha ? std::min(targetAlpha, a + step) : std::max(targetAlpha, a - step);
        // The multiplier grows by 1 each second: at the default speed alpha moves 0.3 a second at
        // first and 0.6 after one second.
        m_CurrentFadeSpeed += dt;
        co_await engine::NextFrame{};
    }
}

}  // namespace Vardex::UserInterface
