#pragma once
// The state of the keyboard, the mouse and the touch screen for this frame, and the named axes and buttons
// of the input configuration. Raw changes (InputEvent) are pushed as they happen and applied together at
// the start of the next frame, in the order pushed; so within a frame every reader sees the same state,
// and a key pressed and released between two frames still reads as pressed (down and up) in one frame.
// Touch and mouse changes also go to the interface's pointer routing (pointer id = finger id, -1 mouse).
//
// The default configuration (see README.md) has "Horizontal" and "Vertical" on the arrows and WASD,
// "Mouse X"/"Mouse Y" = pixel motion × 0.1, "Mouse ScrollWheel" = 0.1 per notch, the classic buttons
// ("Fire1", "Fire2", "Fire3", "Jump", "Submit", "Cancel") and the action framework's ("Interact",
// "Drop", "Run", "Crouch", "ChangeFireMode", "UseEquipment", "ReloadEquipment", "Aim", "Heal",
// "ChangeArms"). Unknown names read 0 / false and are logged once each.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAxis.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class Input {
public:
    static void Push(const InputEvent& event);

    // Touches, in the order fingers came down.
    static int TouchCount();
    // The touch at a list index; a default touch for an index out of range.
    static Touch GetTouch(int index);
    // The touch of a finger id, or null if that finger is not on the screen.
    static const Touch* FindTouch(int fingerId);
    // Where a pointer is: a finger by its id, the mouse for -1. False for a finger not on the screen.
    static bool TryGetPointerPosition(int pointerId, Vector2& position);

    static Vector2 MousePosition();
    // Mouse motion this frame in pixels (reported while the cursor is locked too).
    static Vector2 MouseDelta();
    // Wheel this frame: y is +1 per notch up (the raw scroll delta).
    static Vector2 MouseScrollDelta();
    // The device's mouse buttons, whoever took the press.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held / pressed this frame.
    static bool AnyKey();
    static bool AnyKeyDown();
    // The text typed this frame (UTF-8).
    static const std::string& InputString();

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // The game's buttons: a mouse button counts only while its press is not taken by an interface object
    // (a click on a menu button does not also fire), from the press through its release.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Whether the configuration has an entry of that name.
    static bool HasAxis(std::string_view name);

    // Adds an entry to the configuration (entries may share a name).
    static void AddAxis(InputAxis axis);
    // Removes every entry of that name.
    static void RemoveAxis(std::string_view name);
    // Back to the default configuration.
    static void ResetAxes();
    static const std::vector<InputAxis>& Axes();

    // Forgets all input state and pending changes; the configuration goes back to the defaults.
    static void Reset();
};

}  // namespace engine
