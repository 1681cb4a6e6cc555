#pragma once
// When and how fast a stat (health, stamina) grows back: after every setback the regeneration pauses for
// m_Pause seconds of game time, then adds m_Speed units per second.

#include "engine/core/Time.h"

namespace Vardex {

struct StatRegenData {
    bool m_Enabled = true;
    float m_Pause = 2.0f;
    float m_Speed = 10.0f;
    // Game time before which nothing grows back (run time only).
    float m_NextRegenTime = 0.0f;

    bool Enabled() const noexcept { return m_Enabled; }
    bool IsPaused() const { return engine::Time::GameTime() < m_NextRegenTime; }
    bool CanRegenerate() const { return m_Enabled && !IsPaused(); }
    float RegenDelta() const { return m_Speed * engine::Time::DeltaTime(); }
    void Pause() { m_NextRegenTime = engine::Time::GameTime() + m_Pause; }
};

}  // namespace Vardex
