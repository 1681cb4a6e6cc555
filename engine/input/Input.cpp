/*
 * Answers input queries from the single InputSystem, which holds the key arrays, touches, mouse
 * values and axis entries. Queries by key or mouse button read those arrays directly. Queries by
 * name walk the axis entries, combine those sharing the name, and fall back to Known when none
 * matched. Only the named buttons leave out mouse presses taken by the interface.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

InputSystem& S() {
    return InputSystem::Get();
}

// Validity is tested first, so a rejected code is never used as an index and simply reads false.
bool KeyIn(const std::array<bool, static_cast<size_t>(KeyCode::Count)>& keys, KeyCode k) {
    return IsValidKey(k) && keys[static_cast<size_t>(k)];
}

// Logs a missing name only if it is not yet in the logged list, so polling it every frame does not
// flood the console.
bool Known(std::string_view name) {
    InputSystem& s = S();
    for (const InputAxis& a : s.axes)
        if (a.name == name) return true;
    if (std::find(s.unknownNamesLogged.begin(), s.unknownNamesLogged.end(), name) ==
        s.unknownNamesLogged.end()) {
        s.unknownNamesLogged.emplace_back(name);
        Debug::LogError("Input axis or button " + std::string(name) + " is not set up");
    }
    return false;
}

// The value of the entry with the largest magnitude among those of that name.
float AxisValue(std::string_view name, bool raw) {
    float best = 0.0f;
    bool any = false;
    for (const InputAxis& a : S().axes) {
        if (a.name != name) continue;
        any = true;
        float v = raw ? a.raw : a.value;
        // The dead zone applies only to the smoothed value of key entries; raw readings and mouse
        // motion pass unchanged.
        if (!raw && a.type == InputAxisType::KeyOrMouseButton && (v < 0 ? -v : v) < a.dead) v = 0.0f;
        // Magnitudes are compared but the sign is kept: 0.3 and -0.8 give -0.8. On a tie the
        // earlier entry wins.
        if ((v < 0 ? -v : v) > (best < 0 ? -best : best)) best = v;
    }
    if (!any) Known(name);
    return best;
}

// A mouse button whose press an interface object took (a click on a menu button) is not the game's.
bool TakenByInterface(KeyCode k) {
    // The offset from Mouse0 picks the button. Anything outside 0 to 2, such as a keyboard key, is
    // never taken by the interface.
    const int button = KeyIndex(k) - KeyIndex(KeyCode::Mouse0);
    if (button < 0 || button > 2) return false;
    return EventSystem::IsMouseButtonTaken(button == 0   ? PointerButton::Left
                                           : button == 1 ? PointerButton::Right
                                                         : PointerButton::Middle);
}

// The test chooses the key array, so held, down and up share this loop. Each key is judged alone:
// if a button is bound to a key and to the left mouse button, a taken click does not block the
// key.
template <class Test>
bool ButtonState(std::string_view name, Test test) {
    bool any = false;
    const auto game = [&](KeyCode k) { return test(k) && !TakenByInterface(k); };
    for (const InputAxis& a : S().axes) {
        if (a.name != name) continue;
        any = true;
        if (game(a.positiveButton) || game(a.altPositiveButton) || game(a.negativeButton) ||
            game(a.altNegativeButton))
            return true;
    }
    if (!any) Known(name);
    return false;
}

}  // namespace

void Input::Push(const InputEvent& event) {
    S().Push(event);
}

int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}

// The pointer refers to the live touch list, so use it at once and do not keep it across frames.
const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Any negative id means the mouse, not just -1. When the result is false, `position` keeps its old
// value.
bool Input::TryGetPointerPosition(int pointerId, Vector2& position) {
    if (pointerId < 0) {
        position = S().mousePosition;
        return true;
    }
    const Touch* t = FindTouch(pointerId);
    if (!t) return false;
    position = t->position;
    return true;
}

Vector2 Input::MousePosition() {
    return S().mousePosition;
}
Vector2 Input::MouseDelta() {
    return S().mouseDelta;
}
Vector2 Input::MouseScrollDelta() {
    return S().scrollDelta;
}
// Mouse buttons share the key arrays with the keyboard, reached through MouseButtonKey.
bool Input::GetMouseButton(int button) {
    return KeyIn(S().held, MouseButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return KeyIn(S().down, MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return KeyIn(S().up, MouseButtonKey(button));
}

bool Input::GetKey(KeyCode key) {
    return KeyIn(S().held, key);
}
bool Input::GetKeyDown(KeyCode key) {
    return KeyIn(S().down, key);
}
bool Input::GetKeyUp(KeyCode key) {
    return KeyIn(S().up, key);
}
bool Input::AnyKey() {
    return S().heldCount > 0;
}
bool Input::AnyKeyDown() {
    return S().anyDown;
}
const std::string& Input::InputString() {
    return S().typed;
}

float Input::GetAxis(std::string_view name) {
    return AxisValue(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
    return AxisValue(name, true);
}
bool Input::GetButton(std::string_view name) {
    return ButtonState(name, [](KeyCode k) { return KeyIn(S().held, k); });
}
bool Input::GetButtonDown(std::string_view name) {
    return ButtonState(name, [](KeyCode k) { return KeyIn(S().down, k); });
}
bool Input::GetButtonUp(std::string_view name) {
    return ButtonState(name, [](KeyCode k) { return KeyIn(S().up, k); });
}
// Unlike reading an unknown axis, asking here logs nothing.
bool Input::HasAxis(std::string_view name) {
    for (const InputAxis& a : S().axes)
        if (a.name == name) return true;
    return false;
}

// Adding may move the entries in memory, so do not hold references to elements of Axes() across
// this call.
void Input::AddAxis(InputAxis axis) {
    S().axes.push_back(std::move(axis));
}
void Input::RemoveAxis(std::string_view name) {
    std::erase_if(S().axes, [&](const InputAxis& a) { return a.name == name; });
}
void Input::ResetAxes() {
    S().ResetAxes();
}
const std::vector<InputAxis>& Input::Axes() {
    return S().axes;
}

void Input::Reset() {
    S().Reset();
}

}  // namespace engine
