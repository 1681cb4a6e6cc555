#pragma once
// A handle to a running tween, returned by the Tweens functions; its setters return the handle so they
// chain: Tweens::FadeTo(group, 1, 0.2f).SetEase(Ease::Linear).SetDelay(0.5f). A handle to a tween that has
// ended (completed, killed, or dropped because its target was destroyed) does nothing and reads inactive.

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Tween {
public:
    Tween() = default;
    explicit Tween(uint64_t id) : id_(id) {}

    Tween& SetEase(Ease ease);
    // Waits this long (in the tween's clock) before starting; the start value is read when it starts.
    Tween& SetDelay(float seconds);
    // Real time (true) ignores the time scale; game time (the default) slows with it and stops at scale 0.
    Tween& SetRealTime(bool realTime = true);
    // Called once after the end value is applied; not called when the tween is killed or dropped.
    Tween& OnComplete(std::function<void()> callback);
    // Ends the tween where it is, or (complete) jumps to the end value and calls the completion callback.
    void Kill(bool complete = false);

    bool IsActive() const;
    uint64_t Id() const { return id_; }

private:
    uint64_t id_ = 0;
};

}  // namespace engine
