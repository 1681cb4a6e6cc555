/*
 * Turns the time left in a shake into forces on two springs. The constructor fixes the axis signs
 * and the end time; Update then derives phase and fade from the remaining time alone, so it
 * changes nothing in the shake and the owner can drop it once IsDone is true.
 */
#include "framework/player/CameraShake.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace Vardex {

namespace {
// -1 for a draw of 0 to 50 out of 0 to 99, else +1.
float RandomSign() {
    return engine::Random::Range(0, 100) <= 50 ? -1.0f : 1.0f;
}
}  // namespace

// m_EndTime reads m_Duration, so m_Duration must stay declared before it. A NaN duration becomes
// 0, which IsDone treats as over.
CameraShake::CameraShake(const CameraShakeSettings& settings, float scale)
    : m_Settings(settings),
      m_Speed(settings.Speed),
      m_Scale(scale),
      m_Duration(std::isnan(settings.Duration)
                     ? 0.0f
                     : engine::Mathf::Clamp(settings.Duration, 0.0f, CameraShakeSettings::kMaxDuration)),
      xSign(RandomSign()),
      ySign(RandomSign()),
      zSign(RandomSign()),
      m_EndTime(engine::Time::GameTime() + m_Duration) {}

bool CameraShake::IsDone() const {
    return m_Duration <= 0.0f || engine::Time::GameTime() > m_EndTime;
}

void CameraShake::Update(Spring& positionSpring, Spring& rotationSpring) const {
    if (IsDone()) return;
    const float remaining = m_EndTime - engine::Time::GameTime();
    const float phase = remaining * m_Speed;
    // With 0.5 of 2 seconds left, progress is 0.75.
    const float decay = m_Settings.Decay.Evaluate(1.0f - remaining / m_Duration);
    positionSpring.AddForce(ForceFor(m_Settings.PositionAmplitude, phase, decay));
    rotationSpring.AddForce(ForceFor(m_Settings.RotationAmplitude, phase, decay));
}

engine::Vector3 CameraShake::ForceFor(const engine::Vector3& a, float phase, float decay) const {
    const engine::Vector3 swing{a.x * xSign * std::sin(phase), a.y * ySign * std::cos(phase),
                                a.z * zSign * std::sin(phase)};
    return swing * (m_Scale * decay);
}

}  // namespace Vardex
