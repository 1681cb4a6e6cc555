/*
 * Links the services to the frame: callbacks enter the queue through Post and leave it in
 * DispatchCallbacks, both on unscaled time.
 */
#include "engine/services/ServicesSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/services/AdMediation.h"
#include "engine/services/Analytics.h"
#include "engine/services/GameEvents.h"
#include "engine/services/PushNotifications.h"
#include "engine/services/ReviewManager.h"
#include "engine/services/SocialSdk.h"

namespace engine {

ServicesSystem& ServicesSystem::Get() {
    static ServicesSystem instance;
    return instance;
}

void ServicesSystem::Register() {
    Engine::AddSystem(&Get());
}

void ServicesSystem::Post(ServiceQueue::Action action, double delaySeconds) {
    // Refreshes the clock first, so the delay counts from this call. If the last delivery was at
    // 10.0 and it is now 10.4, a 0.5 delay is due at 10.9, not 10.5.
    queue_.SetNow(Time::UnscaledTime());
    queue_.Post(std::move(action), delaySeconds);
}

void ServicesSystem::DispatchCallbacks() {
    queue_.Deliver(Time::UnscaledTime());
}

void ServicesSystem::Shutdown() {
    // What was reported is written before it is forgotten.
    Analytics::Shutdown();
    GameEvents::Shutdown();
    AdMediation::Reset();
    PushNotifications::Reset();
    ReviewManager::Reset();
    SocialSdk::Reset();
    // Cleared after the resets, so anything they post is dropped too.
    queue_.Clear();
    settings_ = ServiceSettings{};
    screens_ = nullptr;
}

void ServicesSystem::SetSettings(ServiceSettings settings) {
    // Must come before ApplyToApplication, which ignores unknown texts.
    settings.Validate();
    settings.ApplyToApplication();
    settings_ = std::move(settings);
}

void ServicesSystem::LoadSettings() {
    SetSettings(ServiceSettings::LoadOrCreate());
}

}  // namespace engine
