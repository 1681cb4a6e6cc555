/*
 * Translates one platform event at a time into input events and pushes them to the input module.
 * Feed chooses the conversion by event type and asks KeyFromSystem for the key cap. Neither keeps
 * state between calls, so input events come out in the order the platform events are fed. One
 * platform event may give none, one or two input events.
 */
#include "engine/platform/InputBridge.h"

#include <SDL2/SDL_keycode.h>

#include "engine/input/Input.h"

namespace engine {

KeyCode InputBridge::KeyFromSystem(int k) {
    // SDL's printable keys are their (lower-case) ASCII codes, as are the input module's.
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) return static_cast<KeyCode>(k);
    // SDL numbers F1 to F12 consecutively, so the distance from F1 carries over: F3 is 2 past
    // SDLK_F1 and becomes KeyIndex(F1) + 2. The KeyCode values must stay consecutive too.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(KeyIndex(KeyCode::F1) + (k - SDLK_F1));
    // The same offset rule for keypad 1 to 9. SDL places keypad 0 after 9, not before 1, so it has
    // its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(KeyIndex(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        // Feed takes None as the sign to drop the key, so a key missing from this table produces
        // no input event.
        default:
            return KeyCode::None;
    }
}

void InputBridge::Feed(const PlatformEvent& e) {
    switch (e.type) {
        case PlatformEventType::PointerDown:
        case PlatformEventType::PointerMove:
        case PlatformEventType::PointerUp:
            // Pointer -1 is the mouse, which reaches the input module as mouse events.
            if (e.pointerId < 0) return;
            if (e.type == PlatformEventType::PointerDown)
                Input::Push(InputEvent::TouchDown(e.pointerId, e.position));
            if (e.type == PlatformEventType::PointerMove)
                Input::Push(InputEvent::TouchMove(e.pointerId, e.position));
            if (e.type == PlatformEventType::PointerUp)
                Input::Push(InputEvent::TouchUp(e.pointerId, e.position));
            return;
        case PlatformEventType::MouseMove:
            Input::Push(InputEvent::MouseMotion(e.position, e.delta));
            return;
        case PlatformEventType::MouseButtonDown:
        case PlatformEventType::MouseButtonUp:
            // The press happens where the button event says, even if no motion came first.
            Input::Push(InputEvent::MouseMotion(e.position, {}));
            // Pushed after the motion, so the pointer is already in place when the button changes.
            Input::Push(InputEvent::MouseButton(e.type == PlatformEventType::MouseButtonDown, e.button));
            return;
        case PlatformEventType::MouseWheel:
            // Only the vertical notches are passed on; a sideways scroll arrives as a wheel event
            // of 0.
            Input::Push(InputEvent::Wheel(e.delta.y));
            return;
        case PlatformEventType::KeyDown:
        case PlatformEventType::KeyUp:
            if (e.repeat) return;
            if (const KeyCode key = KeyFromSystem(e.key); key != KeyCode::None)
                Input::Push(InputEvent::Key(e.type == PlatformEventType::KeyDown, key));
            return;
        case PlatformEventType::Text:
            Input::Push(InputEvent::TextInput(e.text));
            return;
        // Window, focus, background and quit events give the input module nothing.
        default:
            return;
    }
}

}  // namespace engine
