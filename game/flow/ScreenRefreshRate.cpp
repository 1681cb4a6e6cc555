#include "game/flow/ScreenRefreshRate.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

void ScreenRefreshRate::Awake() {
    engine::DontDestroyOnLoad(&GetGameObject());
}

void ScreenRefreshRate::Start() {
    engine::Screen::SetTargetFrameRate(kTargetFrameRate);
    currentSleepTime = engine::Screen::SystemSetting;
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
}

void ScreenRefreshRate::OnApplicationQuit() {
    engine::Screen::SetSleepTimeout(currentSleepTime);
}
