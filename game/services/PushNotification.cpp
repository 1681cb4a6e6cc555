#include "game/services/PushNotification.h"

#include "engine/core/Debug.h"
#include "engine/services/PushNotifications.h"

void PushNotification::Start() {
    StartRoutine(InitializeAndAsk(), "InitializeAndAsk");
}

engine::Routine PushNotification::InitializeAndAsk() {
    // A refused id is logged by the service itself.
    if (!engine::PushNotifications::Initialize(appId)) co_return;
    const auto prompt = engine::PushNotifications::RequestPermission();
    co_await engine::WaitFor(prompt);
    if (!prompt->IsSuccessful())
        engine::Debug::LogError("Push: the permission prompt failed: " + prompt->ErrorName());
}
