#include "game/services/PushNotification.h"

#include "engine/core/Debug.h"
#include "engine/services/PushNotifications.h"
#include "engine/services/ServiceSettings.h"

void PushNotification::Start() {
    StartRoutine(InitializeAndAsk(), "InitializeAndAsk");
}

engine::Routine PushNotification::InitializeAndAsk() {
    // An id never filled in is a setting still to make, not a fault: said once, as information.
    if (appId.empty() || appId == engine::PushSettings{}.appId) {
        engine::Debug::Log(
            "Push: no application id is set (push.appId in services.json); notifications stay off");
        co_return;
    }
    // A refused id is logged by the service itself.
    if (!engine::PushNotifications::Initialize(appId)) co_return;
    const auto prompt = engine::PushNotifications::RequestPermission();
    co_await engine::WaitFor(prompt);
    if (!prompt->IsSuccessful())
        engine::Debug::LogError("Push: the permission prompt failed: " + prompt->ErrorName());
}
