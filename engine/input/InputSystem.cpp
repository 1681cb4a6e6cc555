/*
 * Turns queued input events into the state that holds for one frame: touches, mouse, keys, typed
 * text and axes. Push only queues; BeginFrame clears what belonged to the last frame, lets an
 * attached script push its events, hands the batch to an attached recorder, applies it in order
 * and then steps the axes. Key and mouse button changes go through PressKey and ReleaseKey, which
 * keep held, down, up and heldCount in agreement. Touch and mouse changes are also posted to
 * EventSystem.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// A name need not be unique ("Submit" appears twice), and one key can drive several axes:
// LeftControl is bound to both Fire1 and Crouch.
std::vector<InputAxis> DefaultAxes() {
    std::vector<InputAxis> a;
    a.push_back(
        InputAxis::Keys("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D));
    a.push_back(InputAxis::Keys("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W));
    a.push_back(InputAxis::Button("Fire1", KeyCode::LeftControl, KeyCode::Mouse0));
    a.push_back(InputAxis::Button("Fire2", KeyCode::LeftAlt, KeyCode::Mouse1));
    a.push_back(InputAxis::Button("Fire3", KeyCode::LeftShift, KeyCode::Mouse2));
    a.push_back(InputAxis::Button("Jump", KeyCode::Space));
    a.push_back(InputAxis::Mouse("Mouse X", 0, 0.1f));
    a.push_back(InputAxis::Mouse("Mouse Y", 1, 0.1f));
    a.push_back(InputAxis::Mouse("Mouse ScrollWheel", 2, 0.1f));
    a.push_back(InputAxis::Button("Submit", KeyCode::Return, KeyCode::KeypadEnter));
    a.push_back(InputAxis::Button("Submit", KeyCode::Space));
    a.push_back(InputAxis::Button("Cancel", KeyCode::Escape));
    // The action framework's buttons.
    a.push_back(InputAxis::Button("Interact", KeyCode::E));
    a.push_back(InputAxis::Button("Drop", KeyCode::G));
    a.push_back(InputAxis::Button("Run", KeyCode::LeftShift));
    a.push_back(InputAxis::Button("Crouch", KeyCode::C, KeyCode::LeftControl));
    a.push_back(InputAxis::Button("ChangeFireMode", KeyCode::B));
    a.push_back(InputAxis::Button("UseEquipment", KeyCode::Mouse0));
    a.push_back(InputAxis::Button("ReloadEquipment", KeyCode::R));
    a.push_back(InputAxis::Button("Aim", KeyCode::Mouse1));
    a.push_back(InputAxis::Button("Heal", KeyCode::H));
    a.push_back(InputAxis::Button("ChangeArms", KeyCode::X));
    return a;
}

// Numbers other than 1 and 2 come out as Left, so the caller has to filter out higher buttons
// first.
PointerButton ToPointerButton(int button) {
    return button == 1 ? PointerButton::Right : button == 2 ? PointerButton::Middle : PointerButton::Left;
}

}  // namespace

InputSystem::InputSystem() {
    Reset();
}

InputSystem& InputSystem::Get() {
    static InputSystem instance;
    return instance;
}

void InputSystem::Register() {
    Engine::AddSystem(&Get());
}

// Drops queued events and the script but leaves recorder_ alone; InputRecorder attaches and
// detaches itself through Start and Stop.
void InputSystem::Reset() {
    touches.clear();
    touches.reserve(10);
    mousePosition = mouseDelta = scrollDelta = Vector2::zero;
    mousePositionKnown = false;
    held.fill(false);
    down.fill(false);
    up.fill(false);
    heldCount = 0;
    anyDown = false;
    typed.clear();
    typed.reserve(64);
    ResetAxes();
    pending_.clear();
    applying_.clear();
    script_ = nullptr;
}

void InputSystem::ResetAxes() {
    axes = DefaultAxes();
    unknownNamesLogged.clear();
}

// Player and recorder are stopped before the state is cleared, which lets the recorder write its
// remaining lines. Events still queued are discarded by Reset without being applied or recorded.
void InputSystem::Shutdown() {
    InputScriptPlayer::Stop();
    InputRecorder::Stop();
    Reset();
    Cursor::Reset();
}

// Nothing changes until the next swap in BeginFrame. Events that a script pushes from Feed come
// before that swap and so count in the same frame.
void InputSystem::Push(const InputEvent& e) {
    pending_.push_back(e);
}

// Sets `down` only on a real change from released to held. A press and release within one frame
// leave both `down` and `up` set with `held` false, so a quick tap isn't lost.
void InputSystem::PressKey(KeyCode key) {
    if (!IsValidKey(key)) return;
    const auto i = static_cast<size_t>(key);
    if (held[i]) return;  // a repeat
    held[i] = true;
    down[i] = true;
    ++heldCount;
    anyDown = true;
}

void InputSystem::ReleaseKey(KeyCode key) {
    if (!IsValidKey(key)) return;
    const auto i = static_cast<size_t>(key);
    // Ignoring a release without a press keeps heldCount from falling below zero.
    if (!held[i]) return;
    held[i] = false;
    up[i] = true;
    --heldCount;
}

void InputSystem::BeginFrame() {
    // What happened last frame is over.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
    }
    down.fill(false);
    up.fill(false);
    anyDown = false;
    mouseDelta = scrollDelta = Vector2::zero;
    typed.clear();

    // Has to run before the swap, or scripted events would arrive a frame late.
    if (script_) script_->Feed(*this);

    // Events pushed while this batch is applied go into the other buffer and wait for the next
    // frame, so the loop below never has its vector changed under it.
    applying_.swap(pending_);
    pending_.clear();
    // Sees live and scripted events alike, in the order in which they are applied.
    if (recorder_) recorder_->Record(applying_);
    for (const InputEvent& e : applying_) Apply(e);
    applying_.clear();
    // Comes last because the axes read the keys and mouse motion that were just applied.
    StepAxes(Time::UnscaledDeltaTime());
}

void InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::TouchDown: {
            auto it = std::find_if(touches.begin(), touches.end(),
                                   [&](const Touch& t) { return t.fingerId == e.fingerId; });
            // A finger that comes down again without having been lifted starts afresh.
            if (it != touches.end()) touches.erase(it);
            touches.push_back({e.fingerId, e.position, Vector2::zero, TouchPhase::Began});
            EventSystem::Post({PointerEventKind::Down, e.fingerId, e.position, PointerButton::Left});
            break;
        }
        case InputEventType::TouchMove:
        case InputEventType::TouchUp: {
            auto it = std::find_if(touches.begin(), touches.end(),
                                   [&](const Touch& t) { return t.fingerId == e.fingerId; });
            if (it == touches.end() || it->phase == TouchPhase::Ended) break;  // not on the screen
            Touch& t = *it;
            const Vector2 p = e.hasPosition ? e.position : t.position;
            // Motion adds up over the frame: moves from x 10 to 14 and then 20 give a delta of 10.
            // A touch that began this frame keeps its Began phase and a zero delta, though its
            // position does follow the finger.
            if (t.phase != TouchPhase::Began) t.deltaPosition += p - t.position;
            t.position = p;
            if (e.type == InputEventType::TouchUp) {
                t.phase = TouchPhase::Ended;
                EventSystem::Post({PointerEventKind::Up, e.fingerId, p, PointerButton::Left});
            } else {
                if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                EventSystem::Post({PointerEventKind::Move, e.fingerId, p, PointerButton::Left});
            }
            break;
        }
        case InputEventType::MouseMove: {
            // A move without a position is a relative one (motion only).
            const Vector2 p = e.hasPosition ? e.position : mousePosition + e.delta;
            // Reported motion takes precedence over the change in position. The first known
            // position adds no motion; otherwise the pointer would seem to jump there from zero.
            if (e.hasDelta)
                mouseDelta += e.delta;
            else if (mousePositionKnown)
                mouseDelta += p - mousePosition;
            mousePosition = p;
            mousePositionKnown = true;
            EventSystem::Post(
                {PointerEventKind::Move, PointerEvent::kMousePointerId, mousePosition, PointerButton::Left});
            break;
        }
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp: {
            const bool isDown = e.type == InputEventType::MouseButtonDown;
            // A position sent with the button moves the pointer first, so the press below is
            // posted at the new place and the motion is counted.
            if (e.hasPosition) {
                if (mousePositionKnown) mouseDelta += e.position - mousePosition;
                mousePosition = e.position;
                mousePositionKnown = true;
            }
            const KeyCode key = MouseButtonKey(e.button);
            if (key == KeyCode::None) break;
            // Read before the key changes, because afterwards it could no longer show whether this
            // event made a difference. A second press of a held button has isDown and wasHeld both
            // true and posts nothing.
            const bool wasHeld = held[static_cast<size_t>(key)];
            if (isDown)
                PressKey(key);
            else
                ReleaseKey(key);
            // Higher buttons change key state but post no pointer event, as ToPointerButton would
            // turn them into Left.
            if (isDown != wasHeld && e.button <= 2)
                EventSystem::Post({isDown ? PointerEventKind::Down : PointerEventKind::Up,
                                   PointerEvent::kMousePointerId, mousePosition, ToPointerButton(e.button)});
            break;
        }
        case InputEventType::Wheel:
            scrollDelta.y += e.wheel;
            break;
        case InputEventType::KeyDown:
            PressKey(e.key);
            break;
        case InputEventType::KeyUp:
            ReleaseKey(e.key);
            break;
        case InputEventType::Text:
            typed.append(e.TextView());
            break;
    }
}

void InputSystem::StepAxes(float deltaTime) {
    for (InputAxis& a : axes) {
        if (a.type == InputAxisType::MouseMovement) {
            // Axis 0 takes horizontal motion, 1 vertical, and other numbers the wheel. The motion
            // already covers the whole frame, so it is scaled by sensitivity alone and not by
            // time: 30 pixels at 0.1 give 3.
            const float motion = a.axis == 0 ? mouseDelta.x : a.axis == 1 ? mouseDelta.y : scrollDelta.y;
            a.raw = a.value = (a.invert ? -motion : motion) * a.sensitivity;
            continue;
        }
        // The validity check guards the array index, since a button may be left unbound.
        const auto isHeld = [&](KeyCode k) { return IsValidKey(k) && held[static_cast<size_t>(k)]; };
        const float positive = isHeld(a.positiveButton) || isHeld(a.altPositiveButton) ? 1.0f : 0.0f;
        const float negative = isHeld(a.negativeButton) || isHeld(a.altNegativeButton) ? 1.0f : 0.0f;
        // Opposite keys held together cancel out to a target of 0; two keys on the same side still
        // count as 1.
        a.Step(positive - negative, deltaTime);
    }
}

}  // namespace engine
