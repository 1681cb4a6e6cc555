#pragma once
// The full-screen "advertisement" panel of the local ad network: a countdown, and a close button that
// appears once the ad may be skipped. It runs on real time, so a paused game does not stop it. When the
// countdown ends the ad counts as watched to the end; the close button ends it early. Either way the
// panel hides itself and tells the network (LocalAdNetwork::FinishFullscreen).

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/services/ServiceScreens.h"

namespace engine {

class Text;

class AdPanel final : public Behaviour {
public:
    Ref<Text> countdown;
    Ref<GameObject> closeButton;

    void Begin(const FullscreenAdView& view);
    void Update() override;
    // The close button.
    void Close() { End(false); }

    float Remaining() const { return remaining_; }

private:
    void End(bool watchedToEnd);
    void ShowCountdown();

    float remaining_ = 0.0f;
    float skippableIn_ = 0.0f;
    bool rewarded_ = false;
    bool running_ = false;
    int shownSeconds_ = -1;
};

}  // namespace engine
