/*
 * Each accepted use flips the switch state at once and starts the sound and animation, while a
 * routine applies the new state to the light after the switch delay.
 */
#include "framework/equipment/Flashlight.h"

#include "engine/core/Time.h"
#include "framework/equipment/EquipmentHandler.h"

namespace Vardex {

void Flashlight::Start() {
    EquipmentHandler* handler = Handler();
    if (auto* animator = handler ? handler->Animator() : nullptr)
        animator->SetFloat("Use Speed", m_FlashlightSettings.AnimSwitchSpeed);
    // Uses are spaced by the same time the light waits: with 0.5, a press at 2.0 changes the light
    // at 2.5, when the next press is accepted.
    m_UseThreshold = m_FlashlightSettings.SwitchDuration;
}

bool Flashlight::TryUseOnce(engine::Camera*) {
    const float now = engine::Time::GameTime();
    if (now < m_NextTimeCanUse) return false;
    m_NextTimeCanUse = now + m_UseThreshold;
    EquipmentHandler* handler = Handler();
    if (handler) {
        // The state is still the old one here, so true means this press switches off.
        handler->PlayDelayedSound(m_LastSwitchState ? m_FlashlightAudio.SwitchOffClip
                                                    : m_FlashlightAudio.SwitchOnClip);
        if (auto* animator = handler->Animator()) animator->SetTrigger("Use");
    }
    m_LastSwitchState = !m_LastSwitchState;
    if (m_FlashlightSettings.Light)
        StartRoutine([this, on = m_LastSwitchState]() { return SwitchLight(on); }, "Switch");
    return true;
}

engine::Routine Flashlight::SwitchLight(bool on) {
    co_await engine::Seconds{m_FlashlightSettings.SwitchDuration};
    LightEffect* light = m_FlashlightSettings.Light.Get();
    // Looked up after the wait, because the light may have gone meanwhile.
    if (!light) co_return;
    if (on)
        light->Play(m_FlashlightSettings.LightFadeIn);
    else
        light->Stop(m_FlashlightSettings.LightFadeIn);
}

}  // namespace Vardex
