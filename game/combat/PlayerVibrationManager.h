#pragma once
// The vibration switch the gun and the player's health read before they vibrate the device. Only the
// static flag lives here for now; the settings component that loads it from the player record and shows
// its on and off buttons comes with the progression module.

class PlayerVibrationManager {
public:
    // False until a vibration settings component has loaded it.
    static inline bool isVibrate = false;
};
