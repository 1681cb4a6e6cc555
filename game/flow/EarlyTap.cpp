#include "game/flow/EarlyTap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {

// Where a finger (or the mouse) was lifted this frame, if one was.
std::optional<engine::Vector2> LiftedThisFrame() {
    for (int i = 0; i < engine::Input::TouchCount(); ++i)
        if (const engine::Touch t = engine::Input::GetTouch(i); t.phase == engine::TouchPhase::Ended)
            return t.position;
    if (engine::Input::GetMouseButtonUp(0)) return engine::Input::MousePosition();
    return std::nullopt;
}

bool PressBeganThisFrame() {
    for (int i = 0; i < engine::Input::TouchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    return engine::Input::GetMouseButtonDown(0);
}

bool AnyPressHeld() {
    for (int i = 0; i < engine::Input::TouchCount(); ++i)
        if (const engine::TouchPhase p = engine::Input::GetTouch(i).phase;
            p != engine::TouchPhase::Ended && p != engine::TouchPhase::Canceled)
            return true;
    return engine::Input::GetMouseButton(0);
}

}  // namespace

LoadingTapKeeper::Kept& LoadingTapKeeper::State() {
    static Kept kept;
    return kept;
}

void LoadingTapKeeper::Update() {
    Kept& kept = State();
    if (PressBeganThisFrame()) kept.began = true;
    if (!kept.began) return;
    if (const auto at = LiftedThisFrame()) {
        kept.released = at;
        kept.releasedAt = engine::Time::UnscaledTime();
    }
    kept.held = AnyPressHeld();
}

void KeptTapButton::Update() {
    engine::Button* b = button.Get();
    if (!b || !b->GetGameObject().ActiveInHierarchy() || !b->IsInteractable()) return;  // not there yet
    LoadingTapKeeper::Kept& kept = LoadingTapKeeper::State();
    const engine::Rect rect = engine::RectTransform::Of(b->GetGameObject())->ScreenRect();
    if (rect.width <= 0.0f) {
        // Laid out at the end of this frame: the interface cannot hit it yet, so a tap now is kept too.
        if (const auto lifted = LiftedThisFrame()) {
            kept.released = lifted;
            kept.releasedAt = engine::Time::UnscaledTime();
        }
        return;
    }
    std::optional<engine::Vector2> tap;
    if (kept.released && engine::Time::UnscaledTime() - kept.releasedAt <= LoadingTapKeeper::kKeepSeconds)
        tap = kept.released;
    kept.released.reset();
    if (kept.held) {
        // A press from the loading scene: the interface never saw it begin, so its lift is no click.
        if (const auto lifted = LiftedThisFrame()) {
            tap = lifted;
            kept.held = false;
        } else if (!AnyPressHeld()) {
            kept.held = false;
        }
    }
    if (tap && rect.Contains(*tap)) b->onClick.Invoke();
    if (!kept.held) {
        kept = {};  // its one chance has passed
        SetEnabled(false);
    }
}
