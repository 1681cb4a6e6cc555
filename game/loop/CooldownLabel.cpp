/*
 * Counts down on a label: OnEnable fixes the end time, and Update derives what is left from the
 * game clock.
 */
#include "game/loop/CooldownLabel.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/TextFormat.h"
#include "engine/ui/Text.h"

void CooldownLabel::OnEnable() {
    endsAt_ = engine::Time::GameTimeAsDouble() + seconds;
    // -1 never matches a clamped count, so re-enabling rewrites the label.
    shown_ = -1;
    Show();
}

void CooldownLabel::Update() {
    Show();
}

void CooldownLabel::Show() {
    const double left = std::fmax(0.0, endsAt_ - engine::Time::GameTimeAsDouble());
    // Rounded up: 1.2 left reads 2.
    const int whole = static_cast<int>(std::ceil(left));
    if (whole == shown_) return;  // the text changes once a second, not every frame
    shown_ = whole;
    if (engine::Text* text = label.Get()) text->SetText(prefix + engine::FormatInt(whole));
}
