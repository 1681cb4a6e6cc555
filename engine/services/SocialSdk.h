#pragma once
// The social SDK: ask whether it is initialised, initialise it with an init-complete callback and a
// hide/show callback, and report the application as activated. The SDK can cover the game with its own
// screen: opening it calls the hide/show callback with false (the game is hidden), closing it calls it
// with true. Every callback comes in the services' callback phase, never inside the call.
// social.initSucceeds decides whether the start works; social.screenSecondsAfterInit > 0 makes the SDK
// show its screen right after starting, for that many real seconds.

#include <functional>

namespace engine {

class SocialSdk {
public:
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isGameShown)>;

    static bool IsInitialized();
    // A second call while starting or started keeps the first callbacks and calls the new init
    // callback once the start is over.
    static void Init(InitCallback onInitComplete, HideCallback onHideGame);
    // Counted; ignored (with a warning) before the SDK is initialised.
    static void ActivateApp();
    static int ActivatedCount();

    // The SDK's own screen.
    static void OpenScreen();
    static void CloseScreen();
    static bool IsScreenOpen();

    static void Reset();
};

}  // namespace engine
