#pragma once
// Keys and mouse buttons by their key cap, as the keyboard state, named axes and input scripts use them.
// Letters take their lower-case ASCII code and digits their ASCII code, so KeyCode('w') is W. Names
// ("W", "LeftShift", "Escape", "F12", "Alpha1", "Mouse0") read in any case.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class KeyCode : int16_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    Keypad0 = 256,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
    Mouse3,
    Mouse4,
    Mouse5,
    Mouse6,
    Count = 330
};

constexpr int KeyIndex(KeyCode k) {
    return static_cast<int>(k);
}
constexpr bool IsValidKey(KeyCode k) {
    return KeyIndex(k) > 0 && KeyIndex(k) < KeyIndex(KeyCode::Count);
}
// The key code of mouse button 0 (left), 1 (right), 2 (middle), ...; None for other numbers.
constexpr KeyCode MouseButtonKey(int button) {
    return button >= 0 && button <= 6 ? static_cast<KeyCode>(KeyIndex(KeyCode::Mouse0) + button)
                                      : KeyCode::None;
}

// Reads a key name; false (and `out` untouched) when it names no key.
bool ParseKeyCode(std::string_view name, KeyCode& out);
// The name ParseKeyCode reads back as `key` ("W", "Space", "Alpha1", "Mouse0", "F12"); empty for None
// and for codes without a name.
std::string KeyCodeName(KeyCode key);

}  // namespace engine
