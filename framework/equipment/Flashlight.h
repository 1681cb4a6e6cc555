#pragma once
// A held flashlight: each use flips the switch (with its click) and, SwitchDuration later, turns the
// light on or off, fading when LightFadeIn is set. A press within SwitchDuration of the last is refused.

#include "engine/core/Routine.h"
#include "framework/core/LightEffect.h"
#include "framework/equipment/DelayedSound.h"
#include "framework/equipment/EquipmentItem.h"

namespace Vardex {

class FlashlightSettings {
public:
    engine::Ref<LightEffect> Light;
    bool LightFadeIn = false;
    float SwitchDuration = 0.5f;
    float AnimSwitchSpeed = 1.0f;
};

class FlashlightAudioSettings {
public:
    DelayedSound SwitchOnClip;
    DelayedSound SwitchOffClip;
};

class Flashlight : public EquipmentItem {
public:
    FlashlightSettings m_FlashlightSettings;
    FlashlightAudioSettings m_FlashlightAudio;

    // The switch's state (the light follows SwitchDuration later).
    bool SwitchedOn() const noexcept { return m_LastSwitchState; }

    void Start() override;
    bool TryUseOnce(engine::Camera* camera) override;

private:
    engine::Routine SwitchLight(bool on);

    bool m_LastSwitchState = false;
};

}  // namespace Vardex
