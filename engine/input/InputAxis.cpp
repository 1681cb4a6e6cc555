/*
 * Builds the kinds of configuration entry and smooths the value of key entries frame by frame. The
 * factories set only what differs from the struct's defaults, and Step then uses those settings.
 */
#include "engine/input/InputAxis.h"

#include "engine/math/Mathf.h"

namespace engine {

InputAxis InputAxis::Button(std::string name, KeyCode key, KeyCode alt) {
    InputAxis a;
    a.name = std::move(name);
    a.positiveButton = key;
    a.altPositiveButton = alt;
    return a;
}

InputAxis InputAxis::Keys(std::string name, KeyCode negative, KeyCode positive, KeyCode altNegative,
                          KeyCode altPositive) {
    InputAxis a;
    a.name = std::move(name);
    a.negativeButton = negative;
    a.positiveButton = positive;
    a.altNegativeButton = altNegative;
    a.altPositiveButton = altPositive;
    a.gravity = 3.0f;
    a.sensitivity = 3.0f;
    a.dead = 0.001f;
    a.snap = true;
    return a;
}

InputAxis InputAxis::Mouse(std::string name, int axis, float sensitivity) {
    InputAxis a;
    a.name = std::move(name);
    a.type = InputAxisType::MouseMovement;
    a.axis = axis;
    a.sensitivity = sensitivity;
    a.gravity = 0.0f;
    a.dead = 0.0f;
    return a;
}

void InputAxis::Step(float rawValue, float deltaTime) {
    raw = invert ? -rawValue : rawValue;
    if (raw != 0.0f) {
        // Snapping drops the old direction before moving. At sensitivity 3 and a 0.1 s frame,
        // going from -0.6 towards +1 gives 0.3, where without snap it would be -0.3.
        if (snap && value != 0.0f && Mathf::Sign(value) != Mathf::Sign(raw)) value = 0.0f;
        value = Mathf::MoveTowards(value, raw, sensitivity * deltaTime);
    } else {
        value = Mathf::MoveTowards(value, 0.0f, gravity * deltaTime);
    }
}

}  // namespace engine
