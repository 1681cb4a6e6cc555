/*
 * Lowers and raises a transform as the player crouches: the crouch listeners set a target offset,
 * and Update eases toward it until the easer is done.
 */
#include "framework/player/RootHeightHandler.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Vardex {

void RootHeightHandler::Start() {
    m_InitialHeight = GetTransform().LocalPosition().y;
    m_HeightEaser = Easer(m_CrouchEasing);
    if (Vardex::Player* player = Player()) {
        player->Crouch.AddStartListener({this, &RootHeightHandler::OnCrouchStart});
        player->Crouch.AddStopListener({this, &RootHeightHandler::OnCrouchStop});
    }
}

void RootHeightHandler::OnCrouchStart() {
    // The clamp means a crouch can lower the root by at most 2 and never raise it.
    StartHeightChange(engine::Mathf::Clamp(m_CrouchOffset, -2.0f, 0.0f));
}

// A new change replaces a running one and starts from wherever the root is now.
void RootHeightHandler::StartHeightChange(float target) {
    m_StartOffset = m_CurrentOffsetOnY;
    m_TargetOffset = target;
    m_HeightEaser.Reset();
    m_Changing = true;
}

void RootHeightHandler::Update() {
    if (!m_Changing) return;
    // Checked before advancing, so the frame that reaches 1 still applies the final offset and the
    // next one stops.
    if (m_HeightEaser.InterpolatedValue() >= 1.0f) {
        m_Changing = false;
        return;
    }
    const float eased = engine::Mathf::Clamp01(m_HeightEaser.Advance(engine::Time::DeltaTime()));
    // From -0.4 to 0, an eased value of 0.5 gives -0.2.
    m_CurrentOffsetOnY = m_StartOffset + (m_TargetOffset - m_StartOffset) * eased;
    GetTransform().SetLocalPosition(engine::Vector3{0.0f, m_InitialHeight + m_CurrentOffsetOnY, 0.0f});
}

}  // namespace Vardex
