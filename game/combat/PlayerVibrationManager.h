#pragma once
// The vibration switch: the static isVibrate that the gun (at every shot) and the player's health (when
// hurt and when dying) read before they vibrate the device, loaded from the player record's
// isVibrateEnable when the component is created and kept there at every press. A pair of objects shows
// the state (exactly one visible); the on and off buttons of the scene call EnableVibrateSettings and
// DisableVibrateSettings. Switching it on vibrates once as feedback.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class PlayerVibrationManager : public engine::Behaviour {
public:
    // Shown while vibration is on, and while it is off (settings).
    engine::Ref<engine::GameObject> vibrateOnUI;
    engine::Ref<engine::GameObject> vibrateOffUI;

    // False until a vibration component has loaded it; it keeps its value across scenes.
    static inline bool isVibrate = false;

    void Awake() override;

    // Takes the stored switch, or creates the record (vibration on) when there is none.
    void LoadVibrateSeetings();
    void EnableVibrateSettings();
    void DisableVibrateSettings();

private:
    void ShowState() const;
    static void Store(bool on);
};
