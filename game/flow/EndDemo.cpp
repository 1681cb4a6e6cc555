/*
 * Drives the closing scene through named messages: Start schedules the panel by name, and the
 * fade, restart and quit are registered methods.
 */
#include "game/flow/EndDemo.h"

#include "engine/core/Application.h"
#include "engine/core/Messages.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameScenes.h"
#include "game/flow/LoadingManager.h"

namespace {
// The first name must match the string Start passes to Invoke; && skips the remaining
// registrations once one returns false.
const bool registered = engine::Messages::Register<&EndDemo::ShowEndPanel>("ShowEndPanel") &&
                        engine::Messages::Register<&EndDemo::Restart>("Restart") &&
                        engine::Messages::Register<&EndDemo::Quit>("Quit");
}  // namespace

void EndDemo::Start() {
    Invoke("ShowEndPanel", kShowDelay);
}

void EndDemo::ShowEndPanel() {
    engine::Tweens::FadeTo(endPanel.Get(), 1.0f, kFadeSeconds);
}

void EndDemo::Restart() {
    LoadingManager::LoadLevelThroughLoadingScene(GameScenes::kFirstLevel);
}

void EndDemo::Quit() {
    engine::Application::Quit();
}
