#include "game/flow/ScreenRefreshRate.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"

void ScreenRefreshRate::Awake() {
    // The start scene makes one each time it loads; the first one already survives, so later copies go.
    for (ScreenRefreshRate* other : engine::FindObjectsByType<ScreenRefreshRate>(true))
        if (other != this && !other->GetGameObject().IsDestroyed()) {
            engine::Destroy(&GetGameObject());
            return;
        }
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
