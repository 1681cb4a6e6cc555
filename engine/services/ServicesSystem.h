#pragma once
// The frame's hook for the outside services. It owns the callback queue that every service posts to and
// delivers it in the callback phase (frame phase 2), on the main thread, never inside the call that
// caused a callback. It also holds the current ServiceSettings and the optional on-screen seam.
// Created on first use; Shutdown clears every service's state, the settings and the screens, so each
// engine session starts fresh.

#include <functional>

#include "engine/core/SystemOrder.h"
#include "engine/core/EngineSystem.h"
#include "engine/services/ServiceQueue.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class IServiceScreens;

class ServicesSystem final : public EngineSystem {
public:
    static ServicesSystem& Get();
    // Joins the frame (once; see engine/core/SystemOrder.h). Get() alone does not.
    static void Register();
    int Order() const override { return SystemOrder::kServices; }

    void DispatchCallbacks() override;
    void Shutdown() override;

    // Queues `action` for delivery `delaySeconds` of real time from now (0: the next callback phase).
    void Post(ServiceQueue::Action action, double delaySeconds = 0.0);
    size_t PendingCallbacks() const { return queue_.Pending(); }

    ServiceSettings& Settings() { return settings_; }
    // Validates the settings and hands reachability and platform to Application.
    void SetSettings(ServiceSettings settings);
    // services.json from the data folder (created with the defaults when missing), then SetSettings.
    void LoadSettings();

    // Not owned; nullptr (the default) lets the policies answer.
    IServiceScreens* Screens() const { return screens_; }
    void SetScreens(IServiceScreens* screens) { screens_ = screens; }

private:
    ServicesSystem() = default;
    ServiceQueue queue_;
    ServiceSettings settings_;
    IServiceScreens* screens_ = nullptr;
};

}  // namespace engine
