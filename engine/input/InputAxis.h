#pragma once
// One entry of the input configuration: a named axis or button, driven by keys (and mouse buttons) or by
// mouse motion or the wheel. Several entries may share a name; the name then reads the entry with the
// largest absolute value, and a button is held when any of its entries is.
//
// Key entries: the raw value is +1 while a positive key is held, -1 while a negative one is, 0 for both or
// neither. The smoothed value moves towards the raw value by `sensitivity` per second and back towards 0
// by `gravity` per second once released; with `snap`, pressing the opposite direction first jumps to 0.
// Values within `dead` of 0 read as 0. Smoothing runs on real (unscaled) frame time, so a paused game still
// feels its keys.
//
// Mouse entries: motion in pixels this frame (axis 0 x, 1 y) or wheel notches (axis 2), times
// `sensitivity`; raw and smoothed are the same.

#include <string>

#include "engine/input/KeyCode.h"

namespace engine {

enum class InputAxisType : uint8_t { KeyOrMouseButton, MouseMovement };

struct InputAxis {
    std::string name;
    InputAxisType type = InputAxisType::KeyOrMouseButton;
    KeyCode negativeButton = KeyCode::None;
    KeyCode positiveButton = KeyCode::None;
    KeyCode altNegativeButton = KeyCode::None;
    KeyCode altPositiveButton = KeyCode::None;
    float gravity = 1000.0f;
    float dead = 0.001f;
    float sensitivity = 1000.0f;
    bool snap = false;
    bool invert = false;
    int axis = 0;  // mouse movement: 0 x, 1 y, 2 wheel

    // State, updated once per frame.
    float value = 0.0f;
    float raw = 0.0f;

    // A button: held while `key` (or `alt`) is.
    static InputAxis Button(std::string name, KeyCode key, KeyCode alt = KeyCode::None);
    // A keyboard axis with the classic feel (gravity 3, sensitivity 3, dead 0.001, snap).
    static InputAxis Keys(std::string name, KeyCode negative, KeyCode positive, KeyCode altNegative,
                          KeyCode altPositive);
    static InputAxis Mouse(std::string name, int axis, float sensitivity);

    // Advances the smoothed value of a key entry by one frame.
    void Step(float rawValue, float deltaTime);
};

}  // namespace engine
