#pragma once
// The frame rate, counted over half-second periods of real time and shown as "58 FPS" on the text of
// the same object.

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace Vardex::UserInterface {

class FPSCounter : public engine::Behaviour {
public:
    static constexpr float fpsMeasurePeriod = 0.5f;
    static constexpr const char* display = "{0} FPS";

    void Start() override;
    void Update() override;
    int CurrentFps() const { return m_CurrentFps; }

private:
    int m_FpsAccumulator = 0;
    float m_FpsNextPeriod = 0.0f;
    int m_CurrentFps = 0;
    engine::Ref<engine::Text> m_Text;
};

}  // namespace Vardex::UserInterface
