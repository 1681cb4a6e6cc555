#pragma once
// The start scene's component: counts the game start once per run of the program (saved in the player
// record and reported as "game_start"), then moves on to the loading scene.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class StartScene : public engine::Behaviour {
public:
    // The game start has been counted in this run; survives scene loads, not the process.
    static inline bool isGameStart = false;

    // Counts one game start: the stored count + 1 (1 with no readable record), reported to analytics
    // and saved in the player record.
    static void StarGameEvent();

    void Start() override;

private:
    engine::Routine LoadLoadingScene();
};
