/*
 * Counts Update calls and, once a period of unscaled time has passed, turns the count into a rate
 * for the text that Start looked up.
 */
#include "framework/ui/FPSCounter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Vardex::UserInterface {

void FPSCounter::Start() {
    m_FpsNextPeriod = engine::Time::UnscaledTime() + fpsMeasurePeriod;
    m_Text = GetGameObject().GetComponent<engine::Text>();
}

void FPSCounter::Update() {
    ++m_FpsAccumulator;
    if (engine::Time::UnscaledTime() <= m_FpsNextPeriod) return;
    // 29 frames in a 0.5 second period give 58.
    m_CurrentFps = static_cast<int>(m_FpsAccumulator / fpsMeasurePeriod);
    m_FpsAccumulator = 0;
    m_FpsNextPeriod += fpsMeasurePeriod;
    if (engine::Text* text = m_Text.Get()) text->SetText(std::to_string(m_CurrentFps) + " FPS");
}

}  // namespace Vardex::UserInterface
