#pragma once
// Plays a TourScript on the sandbox's player, one step at a time, through the same input a person gives:
// keys and mouse buttons are pushed to the input module (applied at the start of the next frame), and the
// view is turned by setting the mouse look's angles toward the step's point. A walk steers toward its
// point every frame and gives up after kWalkTimeout seconds with a warning. When the last step is done the
// runner waits kSettleSeconds (so what the last step set off can finish) and asks the program to quit.

#include <string>

#include "apps/vardex-sandbox/TourScript.h"
#include "engine/core/Behaviour.h"
#include "framework/core/Player.h"
#include "framework/player/MouseLook.h"

namespace Sandbox {

class TourRunner : public engine::Behaviour {
public:
    static constexpr float kWalkTimeout = 20.0f;
    static constexpr float kArrivalDistance = 0.25f;
    static constexpr float kSettleSeconds = 1.0f;

    TourScript m_Tour;
    engine::Ref<Vardex::Player> m_Player;
    engine::Ref<Vardex::MouseLook> m_Look;
    engine::Ref<engine::Transform> m_View;  // the camera: looks are aimed from here

    bool Finished() const noexcept { return m_Step >= m_Tour.steps.size(); }

    void Update() override;

private:
    void Begin(const TourStep& step);
    // True when the step is over.
    bool Advance(const TourStep& step, float now);
    void End(const TourStep& step);
    void Hold(engine::KeyCode key, bool down);
    void TurnTo(const engine::Vector3& point, bool keepPitch);
    std::string Where() const;

    size_t m_Step = 0;
    bool m_Started = false;
    float m_StepStart = 0.0f;
    float m_NextChange = 0.0f;
    int m_ClicksLeft = 0;
    bool m_ButtonDown = false;
    float m_QuitTime = -1.0f;
};

}  // namespace Sandbox
