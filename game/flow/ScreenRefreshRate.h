#pragma once
// Screen settings for the whole run: lives through every scene load once created, asks for 60 frames
// per second and keeps the screen awake, and gives the system back its own sleep time-out on quit.

#include <cstdint>

#include "engine/core/Behaviour.h"

class ScreenRefreshRate : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 60;

    // The sleep time-out restored when the application quits.
    int32_t currentSleepTime = 0;

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;
};
