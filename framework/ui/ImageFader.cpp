/*
 * Drives an image's alpha from one routine hosted by the behaviour the caller passes in. That host
 * is remembered, since a new cycle must first stop the old routine where it was started, or two
 * would write the same alpha.
 */
#include "framework/ui/ImageFader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace Vardex::UserInterface {

void ImageFader::DoFadeCycle(engine::Behaviour& parent, float targetAlpha) {
    if (!m_Image.Get()) {
        engine::Debug::LogError("[ImageFader] - The image to fade is not assigned!");
        return;
    }
    if (engine::Behaviour* previous = m_Parent.Get()) previous->StopRoutine(m_FadeHandler);
    // A stopped routine never reaches its own reset of this flag.
    m_Fading = false;
    m_Parent = &parent;
    // With a minimum of 0.4, a request of 0.2 becomes 0.4, -0.7 becomes 0.7 and 1.5 becomes 1.
    const float target = std::clamp(std::max(m_MinAlpha, std::fabs(targetAlpha)), 0.0f, 1.0f);
    m_FadeHandler = parent.StartRoutine(Fade(target));
}

engine::Routine ImageFader::Fade(float target) {
    m_Fading = true;
    engine::Image* image = m_Image.Get();
    while (image && std::fabs(image->color.a - target) > 0.01f) {
        image->color.a +=
            (target - image->color.a) * std::clamp(engine::Time::DeltaTime() * m_FadeInSpeed, 0.0f, 1.0f);
        co_await engine::NextFrame{};
        // Fetched again after each wait, as the image may be gone by then.
        image = m_Image.Get();
    }
    if (image) image->color.a = target;
    if (m_FadeOutPause > 0.0f) co_await engine::Seconds{m_FadeOutPause};
    image = m_Image.Get();
    while (image && image->color.a > 0.01f) {
        image->color.a -= image->color.a * std::clamp(engine::Time::DeltaTime() * m_FadeOutSpeed, 0.0f, 1.0f);
        co_await engine::NextFrame{};
        image = m_Image.Get();
    }
    if (image) image->color.a = 0.0f;
    m_Fading = false;
}

}  // namespace Vardex::UserInterface
