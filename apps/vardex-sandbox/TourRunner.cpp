/*
 * Steps through a tour as a small state machine driven by Update. A step's first Update calls
 * Begin, which pushes its opening input and sets its times; later Updates call Advance until it
 * reports the step over, then End lets go of what Begin held, and the next step begins an Update
 * later. Times are game time. m_NextChange is shared by the kinds: the end of a timed step, or the
 * moment of a click's next change.
 */
#include "apps/vardex-sandbox/TourRunner.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Sandbox {
namespace {

constexpr float kDegrees = 57.29578f;

// Relies on the mouse buttons having consecutive key indexes from Mouse0; offsets 0 to 6 count as
// buttons.
bool IsMouseButton(engine::KeyCode key) {
    const int index = engine::KeyIndex(key) - engine::KeyIndex(engine::KeyCode::Mouse0);
    return index >= 0 && index <= 6;
}

}  // namespace

// Names the step by its zero-based index, the same form the parser uses in its errors. It reads
// m_Step, so warnings must be logged before Update moves on.
std::string TourRunner::Where() const {
    return "tour: steps[" + std::to_string(m_Step) + "]";
}

void TourRunner::Hold(engine::KeyCode key, bool down) {
    if (IsMouseButton(key))
        engine::Input::Push(engine::InputEvent::MouseButton(
            down, engine::KeyIndex(key) - engine::KeyIndex(engine::KeyCode::Mouse0)));
    else
        engine::Input::Push(engine::InputEvent::Key(down, key));
    // A digit types its character too, as a keyboard does (the holster selects by what is typed).
    const int digit = engine::KeyIndex(key) - engine::KeyIndex(engine::KeyCode::Alpha0);
    // Sent on the press alone, so letting go of a digit types nothing.
    if (down && digit >= 0 && digit <= 9)
        engine::Input::Push(engine::InputEvent::TextInput(std::to_string(digit)));
}

// Aims from the camera, not from the player's feet. With keepPitch the pitch is set to 0, so a
// walk looks level; otherwise it comes from the height difference over the ground distance. Does
// nothing once the look or the camera is gone.
void TourRunner::TurnTo(const engine::Vector3& point, bool keepPitch) {
    auto* look = m_Look.Get();
    auto* view = m_View.Get();
    if (!look || !view) return;
    const engine::Vector3 offset = point - view->Position();
    const float across = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    // x comes before z, so yaw 0 faces along +z and yaw 90 along +x.
    const float yaw = std::atan2(offset.x, offset.z) * kDegrees;
    // A positive pitch looks down.
    const float pitch = keepPitch ? 0.0f : -std::atan2(offset.y, across) * kDegrees;
    // The look keeps its yaw unwrapped: turn the short way from where it is.
    float current = look->LookAngles().y;
    // For example, from 350 to a yaw of 10 the difference is -340, so the target becomes 370 and
    // the view turns 20 degrees instead of 340 back.
    float target = yaw;
    while (target - current > 180.0f) target -= 360.0f;
    while (target - current < -180.0f) target += 360.0f;
    look->SetLookAngles({pitch, target});
}

void TourRunner::Begin(const TourStep& step) {
    const float now = engine::Time::GameTime();
    m_StepStart = now;
    switch (step.kind) {
        case TourStep::Kind::Walk:
            Hold(engine::KeyCode::W, true);
            if (step.run) Hold(engine::KeyCode::LeftShift, true);
            break;
        case TourStep::Kind::Look:
            if (step.target.empty()) {
                TurnTo(step.point, false);
            } else if (engine::GameObject* target = engine::GameObject::Find(step.target)) {
                // The position is read once, so a target that moves afterwards is not followed.
                TurnTo(target->GetTransform().Position(), false);
            } else {
                // The step still ends normally, without turning the view, so a missing object
                // doesn't stop the tour.
                engine::Debug::LogWarning(Where() + ": no object named \"" + step.target + "\"");
            }
            m_NextChange = now;
            break;
        case TourStep::Kind::Press:
        case TourStep::Kind::Hold:
            Hold(step.key, true);
            m_NextChange = now + step.seconds;
            break;
        case TourStep::Kind::Click:
            m_ClicksLeft = step.count;
            m_ButtonDown = false;
            m_NextChange = now;
            break;
        case TourStep::Kind::Down:
        case TourStep::Kind::Up:
            // End does nothing for these kinds, so a key pressed by Down stays held through later
            // steps until something lets it go.
            Hold(step.key, step.kind == TourStep::Kind::Down);
            m_NextChange = now;
            break;
        case TourStep::Kind::Mouse: {
            const engine::Vector2 motion{step.point.x, step.point.y};
            engine::Input::Push(
                engine::InputEvent::MouseMotion(engine::Input::MousePosition() + motion, motion));
            m_NextChange = now;
            break;
        }
        case TourStep::Kind::Wait:
            m_NextChange = now + step.seconds;
            break;
    }
}

bool TourRunner::Advance(const TourStep& step, float now) {
    switch (step.kind) {
        case TourStep::Kind::Walk: {
            auto* player = m_Player.Get();
            if (!player) return true;
            // The height is dropped because a walk's point has no height of its own (its y is 0);
            // arrival is measured along the ground.
            engine::Vector3 offset = step.point - player->GetTransform().Position();
            offset.y = 0.0f;
            // Tested before the timeout, so a late arrival gives no warning. Leaving by any of
            // these returns still runs End, which lets go of W and Shift.
            if (offset.Magnitude() < kArrivalDistance) return true;
            if (now - m_StepStart > kWalkTimeout) {
                engine::Debug::LogWarning(Where() + ": could not reach the walk's point");
                return true;
            }
            // Aimed again on each call, so a player pushed off the line is steered back.
            TurnTo(player->GetTransform().Position() + offset, true);
            return false;
        }
        case TourStep::Kind::Look:
            return now > m_NextChange;  // one frame for the look to turn
        case TourStep::Kind::Click:
            // With a count of 2 and every 0.25: press, release on the next Update, press again at
            // least 0.25 seconds after that release, release, done. The last release ends the step
            // without waiting.
            if (now < m_NextChange) return false;
            if (m_ButtonDown) {
                Hold(step.key, false);
                m_ButtonDown = false;
                --m_ClicksLeft;
                m_NextChange = now + step.every;
                return m_ClicksLeft <= 0;
            }
            Hold(step.key, true);
            m_ButtonDown = true;
            return false;
        case TourStep::Kind::Press:
        case TourStep::Kind::Hold:
        case TourStep::Kind::Down:
        case TourStep::Kind::Up:
        case TourStep::Kind::Mouse:
        case TourStep::Kind::Wait:
            // Down, Up and Mouse set this time to their start, so they end on the Update after
            // Begin.
            return now >= m_NextChange;
    }
    return true;
}

void TourRunner::End(const TourStep& step) {
    if (step.kind == TourStep::Kind::Walk) {
        Hold(engine::KeyCode::W, false);
        if (step.run) Hold(engine::KeyCode::LeftShift, false);
    } else if (step.kind == TourStep::Kind::Press || step.kind == TourStep::Kind::Hold) {
        Hold(step.key, false);
    }
}

void TourRunner::Update() {
    const float now = engine::Time::GameTime();
    if (Finished()) {
        // A negative m_QuitTime means the settling wait has not started yet.
        if (m_QuitTime < 0.0f) m_QuitTime = now + kSettleSeconds;
        if (now >= m_QuitTime && !engine::Application::IsQuitRequested()) engine::Application::Quit();
        return;
    }
    const TourStep& step = m_Tour.steps[m_Step];
    if (!m_Started) {
        Begin(step);
        m_Started = true;
        // Input pushed by Begin is applied at the start of the next frame, so Advance waits until
        // then. Even a press of 0 seconds is therefore down for a frame.
        return;
    }
    if (!Advance(step, now)) return;
    End(step);
    ++m_Step;
    m_Started = false;
}

}  // namespace Sandbox
