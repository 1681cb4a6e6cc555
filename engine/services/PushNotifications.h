#pragma once
// The push-notification SDK: initialise with the application id (a 36-character GUID setting) and ask
// the person for permission to send notifications. A malformed id is refused with a log line and the SDK
// stays off. The prompt is an asynchronous operation that yields the answer: the permission dialog gives
// it in a window; headless, the push.headlessAnswer policy does. Nothing blocks the frame.

#include <memory>
#include <string>
#include <string_view>

#include "engine/services/ServiceOperation.h"

namespace engine {

enum class PushErrorCode : int { None = 0, NotInitialized = 1 };

class PushNotifications {
public:
    // False, with the log line "Push: the application id is not a 36-character GUID; notifications stay
    // off", for a malformed id.
    static bool Initialize(std::string_view appId);
    static bool IsInitialized();
    static const std::string& AppId();

    // Ends with the answer (true: allowed), or with the error NotInitialized when the SDK is off.
    static std::shared_ptr<ServiceOperation<bool>> RequestPermission();
    // The permission dialog's answer; finishes every prompt that is waiting.
    static void AnswerPermission(bool allowed);
    static bool IsPromptOpen();

    static void Reset();
};

}  // namespace engine
