#pragma once
// Starts the push-notification service and asks the player for permission to send notifications,
// before its first frame, without holding the frame up. The answer is not used. A step that fails (an
// application id the service refuses, a prompt that ends with an error) ends the start and is reported
// to the console. An id that was never filled in (empty or the placeholder) leaves notifications off
// with an information line instead of an error.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class PushNotification : public engine::Behaviour {
public:
    // The push service's application id, a 36-character GUID (setting; the game fills it from
    // services.json).
    std::string appId = "ENTER_PUSH_APP_ID_HERE";

    void Start() override;

private:
    engine::Routine InitializeAndAsk();
};
