#pragma once
// Hands the platform's events to the input module (engine/input), which turns them into touches, mouse,
// keys and axes: fingers become touches with their pointer ids, the mouse stays the mouse (the interface
// sees it as pointer -1 through the input module), system key codes become key caps, key repeats are
// dropped. The windowed platform calls Feed for every event it polls, before the input module's phase of
// the same frame.

#include "engine/input/KeyCode.h"
#include "engine/platform/PlatformEvents.h"

namespace engine {

class InputBridge {
public:
    static void Feed(const PlatformEvent& event);
    // The key cap of a system key code (SDL_Keycode); None for keys the input module does not name.
    static KeyCode KeyFromSystem(int systemKey);
};

}  // namespace engine
