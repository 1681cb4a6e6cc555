#pragma once
// One fade cycle of an overlay image: quickly in to a target alpha (at least m_MinAlpha), a pause, then
// slowly out to nothing. A new cycle restarts from the current alpha; the colour itself never changes.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace Vardex::UserInterface {

class ImageFader {
public:
    engine::Ref<engine::Image> m_Image;
    float m_MinAlpha = 0.4f;
    float m_FadeInSpeed = 25.0f;
    float m_FadeOutSpeed = 0.3f;
    float m_FadeOutPause = 0.5f;

    bool Fading() const { return m_Fading; }
    // Runs the cycle as a routine of `parent`.
    void DoFadeCycle(engine::Behaviour& parent, float targetAlpha);

private:
    engine::Routine Fade(float target);
    engine::RoutineHandle m_FadeHandler;
    engine::Ref<engine::Behaviour> m_Parent;
    bool m_Fading = false;
};

}  // namespace Vardex::UserInterface
