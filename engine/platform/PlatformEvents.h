#pragma once
// The raw input of one frame as the windowed platform received it from the system, in arrival order:
// pointers (the mouse's left button as pointer -1, each finger as pointer 0, 1, 2 ... while it touches),
// mouse buttons, motion and wheel, keys, typed text and window changes. The platform fills the list at the
// start of every frame (before any input or UI processing) and the input module turns it into its state;
// tests and tools may push events of their own. Headless runs receive nothing here.
//
// Positions are in drawable pixels with the origin at the bottom-left of the window and y up, like the
// engine's screen points.

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

enum class PlatformEventType : uint8_t {
    PointerDown,      // pointerId, position
    PointerMove,      // pointerId, position, delta
    PointerUp,        // pointerId, position
    MouseButtonDown,  // button, position
    MouseButtonUp,    // button, position
    MouseMove,        // position, delta (also while the cursor is locked)
    MouseWheel,       // delta in notches: y > 0 away from the user, x > 0 to the right
    KeyDown,          // key, scancode, repeat
    KeyUp,            // key, scancode
    Text,             // text (UTF-8)
    WindowResized,    // size in drawable pixels
    FocusGained,
    FocusLost,
    EnteringBackground,  // the system is about to put the program in the background (phones)
    EnteredForeground,   // the program is back in front after EnteringBackground
    Quit,
};

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::PointerMove;
    int pointerId = 0;  // -1: the mouse; 0 and up: fingers, the lowest free number when the finger lands
    Vector2 position;   // pixels, bottom-left origin
    Vector2 delta;      // pointer and mouse moves: pixels (y up); wheel: notches
    int button = 0;     // a MouseButton value, or 3 and up for extra buttons
    int key = 0;        // the system key code (SDL_Keycode: letters are their lower-case ASCII, Escape 27)
    int scancode = 0;   // the physical key (SDL_Scancode)
    bool repeat = false;
    char text[32] = {};  // UTF-8, NUL-terminated
    Vector2 size;        // WindowResized: the new drawable size
};

class PlatformEvents {
public:
    // This frame's events, oldest first.
    static const std::vector<PlatformEvent>& Frame();
    static void Push(const PlatformEvent& event);
    // Forgets the previous frame's events (the platform calls it before polling).
    static void BeginFrame();
};

}  // namespace engine
