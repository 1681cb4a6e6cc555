#pragma once
// Starts the social SDK when it is created and reports the application as activated (at once when the
// SDK is already started, else once the start completes). While the SDK covers the game with its own
// screens the game is paused: the time scale is 0 while it is hidden and 1 when it is shown again,
// whatever it was before.

#include "engine/core/Behaviour.h"

class SocialInt : public engine::Behaviour {
public:
    void Awake() override;

    // The SDK's callbacks. They touch no state of a component, so they stay safe if this one is gone.
    static void InitCallback();
    static void OnHideGame(bool isGameShown);
};
