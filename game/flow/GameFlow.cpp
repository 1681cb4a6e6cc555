#include "game/flow/GameFlow.h"

#include "engine/core/Messages.h"
#include "game/flow/LoadingManager.h"

void RegisterGameFlow() {
    // Callable by name, so the scene can bind them to its buttons.
    engine::Messages::Register<&LoadingManager::ShowConnectionLostPanel>("ShowConnectionLostPanel");
    engine::Messages::Register<&LoadingManager::QuitGame>("QuitGame");
}
