/*
 * Runs the countdown of a full-screen ad from Begin to a single End. Begin copies the times and
 * turns the object on, Update counts them down, and End reports to the network whether the ad was
 * watched. Outside that span running_ is false and Update does nothing.
 */
#include "engine/services/AdPanel.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/services/AdMediation.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/Text.h"

namespace engine {

void AdPanel::Begin(const FullscreenAdView& view) {
    remaining_ = view.adSeconds;
    skippableIn_ = view.skippableAfterSeconds;
    rewarded_ = view.rewarded;
    running_ = true;
    // The countdown is clamped at 0, so -1 never matches it and the first ShowCountdown writes the
    // label even if the previous ad stopped on the same number.
    shownSeconds_ = -1;
    if (GameObject* close = closeButton.Get()) close->SetActive(skippableIn_ <= 0.0f);
    GetGameObject().SetActive(true);
    ShowCountdown();
}

void AdPanel::Update() {
    if (!running_) return;
    const float dt = Time::UnscaledDeltaTime();
    remaining_ -= dt;
    skippableIn_ -= dt;
    if (skippableIn_ <= 0.0f) {
        GameObject* close = closeButton.Get();
        if (close && !close->ActiveSelf()) close->SetActive(true);
    }
    if (remaining_ <= 0.0f) {
        End(true);
        return;
    }
    ShowCountdown();
}

void AdPanel::ShowCountdown() {
    // Rounded up: 4.2 seconds left reads 5, and the last second reads 1.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, remaining_)));
    if (seconds == shownSeconds_) return;  // the label changes once a second, not every frame
    shownSeconds_ = seconds;
    if (Text* label = countdown.Get())
        label->SetText((rewarded_ ? "Reward in " : "Ad ends in ") + std::to_string(seconds));
}

void AdPanel::End(bool watchedToEnd) {
    // Keeps a close press after the countdown has ended from reporting a second finish.
    if (!running_) return;
    running_ = false;
    GetGameObject().SetActive(false);
    AdMediation::Network().FinishFullscreen(watchedToEnd);
}

}  // namespace engine
