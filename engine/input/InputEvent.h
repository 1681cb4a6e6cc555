#pragma once
// One raw input change, as the platform (from SDL events), an input script or a test hands it to
// Input::Push. All of them take the same path, so a scripted run and a live one behave alike.
//
// Positions are screen pixels with the origin at the bottom-left and y up (the platform flips SDL's
// top-left y). Touches carry their finger id (0, 1, ...); the mouse is not a touch (the interface sees it
// as pointer -1). A mouse move carries the new position and, when the platform knows it (relative mouse
// mode, a locked cursor), the motion in pixels; otherwise the motion is the change of position. Wheel
// notches: +1 per notch away from the user (scroll up). Key repeats should not be sent.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class InputEventType : uint8_t {
    TouchDown,
    TouchMove,
    TouchUp,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    Text,
};

struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    int fingerId = 0;
    Vector2 position;
    bool hasPosition = true;  // false: a touch-up (or mouse button) at the pointer's current position
    Vector2 delta;
    bool hasDelta = false;
    int button = 0;  // mouse: 0 left, 1 right, 2 middle
    KeyCode key = KeyCode::None;
    float wheel = 0.0f;
    // Typed text (UTF-8), up to 15 bytes per event.
    std::array<char, 16> text{};

    static InputEvent TouchDown(int finger, const Vector2& p) {
        return Touch(InputEventType::TouchDown, finger, p);
    }
    static InputEvent TouchMove(int finger, const Vector2& p) {
        return Touch(InputEventType::TouchMove, finger, p);
    }
    static InputEvent TouchUp(int finger, const Vector2& p) {
        return Touch(InputEventType::TouchUp, finger, p);
    }
    static InputEvent TouchUp(int finger) {
        InputEvent e = Touch(InputEventType::TouchUp, finger, {});
        e.hasPosition = false;
        return e;
    }
    static InputEvent MouseMove(const Vector2& p) {
        InputEvent e;
        e.type = InputEventType::MouseMove;
        e.position = p;
        return e;
    }
    static InputEvent MouseMotion(const Vector2& p, const Vector2& motion) {
        InputEvent e = MouseMove(p);
        e.delta = motion;
        e.hasDelta = true;
        return e;
    }
    // Motion only: the position moves by `motion`.
    static InputEvent MouseRelative(const Vector2& motion) {
        InputEvent e = MouseMotion({}, motion);
        e.hasPosition = false;
        return e;
    }
    static InputEvent MouseButton(bool down, int button) {
        InputEvent e;
        e.type = down ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp;
        e.button = button;
        e.hasPosition = false;
        return e;
    }
    static InputEvent Wheel(float notches) {
        InputEvent e;
        e.type = InputEventType::Wheel;
        e.wheel = notches;
        return e;
    }
    static InputEvent Key(bool down, KeyCode key) {
        InputEvent e;
        e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
        e.key = key;
        return e;
    }
    // Longer text is cut at a code point boundary.
    static InputEvent TextInput(std::string_view utf8) {
        InputEvent e;
        e.type = InputEventType::Text;
        size_t n = utf8.size() < e.text.size() - 1 ? utf8.size() : e.text.size() - 1;
        while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
        for (size_t i = 0; i < n; ++i) e.text[i] = utf8[i];
        return e;
    }
    std::string_view TextView() const {
        size_t n = 0;
        while (n < text.size() && text[n] != '\0') ++n;
        return {text.data(), n};
    }

private:
    static InputEvent Touch(InputEventType t, int finger, const Vector2& p) {
        InputEvent e;
        e.type = t;
        e.fingerId = finger;
        e.position = p;
        return e;
    }
};

}  // namespace engine
