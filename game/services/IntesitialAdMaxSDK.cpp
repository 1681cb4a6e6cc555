/*
 * Drives a load loop from the SDK's events. Start attaches the handlers and requests the first
 * advertisement; a hidden or failed display then requests the next one at once, a failed load only
 * after a wait. interstitialRetryAttempt links the loads: a failure passes it through AdLoadRetry,
 * a success sets it back to 0. The level flow reaches ShowInterstitial through the Interstitials
 * seam, which is claimed in Awake and given up in OnDestroy.
 */
#include "game/services/IntesitialAdMaxSDK.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/services/AdMediation.h"
#include "game/services/AdLoadRetry.h"

void IntesitialAdMaxSDK::Awake() {
    engine::DontDestroyOnLoad(&GetGameObject());
    // The seam is claimed here and nowhere later: a placement that finds it taken does not step in
    // when the holder goes.
    if (Interstitials::Placement() == nullptr) Interstitials::SetPlacement(this);
}

void IntesitialAdMaxSDK::Start() {
    engine::AdMediation::SetSdkKey(MaxSdkKey);
    engine::AdMediation::InitializeSdk();
    engine::InterstitialAdEvents& events = engine::AdMediation::Interstitial();
    events.loaded.Subscribe([this](auto& id, auto& info) { OnInterstitialLoaded(id, info); }, this);
    events.loadFailed.Subscribe([this](auto& id, auto& error) { OnInterstitialLoadFailed(id, error); }, this);
    events.displayFailed.Subscribe(
        [this](auto& id, auto& error, auto& info) { OnInterstitialDisplayFailed(id, error, info); }, this);
    events.hidden.Subscribe([this](auto& id, auto& info) { OnInterstitialHidden(id, info); }, this);
    events.revenuePaid.Subscribe([this](auto& id, auto& info) { OnInterstitialRevenuePaid(id, info); }, this);
    // Requested last: if the first load failed before the handlers were attached, no retry would
    // be scheduled and the loop would never begin.
    LoadInterstitial();
}

// Another placement may hold the seam, so it is cleared only when it points to this one.
void IntesitialAdMaxSDK::OnDestroy() {
    // The seam holds a plain pointer: it must not outlive this placement.
    if (Interstitials::Placement() == this) Interstitials::SetPlacement(nullptr);
}

void IntesitialAdMaxSDK::ShowInterstitial() {
    // No load is requested here, because the hidden and display-failed handlers do that once this
    // advertisement is used up.
    if (engine::AdMediation::IsInterstitialReady(InterstitialAdUnitId))
        engine::AdMediation::ShowInterstitial(InterstitialAdUnitId);
}

void IntesitialAdMaxSDK::LoadInterstitial() {
    engine::AdMediation::LoadInterstitial(InterstitialAdUnitId);
}

void IntesitialAdMaxSDK::OnInterstitialLoaded(const std::string& adUnitId, const engine::AdInfo&) {
    if (Mine(adUnitId)) interstitialRetryAttempt = 0;
}

void IntesitialAdMaxSDK::OnInterstitialLoadFailed(const std::string& adUnitId,
                                                  const engine::AdErrorInfo& error) {
    if (!Mine(adUnitId)) return;
    // Counted before the wait is computed, so the first failure after a success waits by the count
    // CountFailure makes of 0, not by 0 itself.
    interstitialRetryAttempt = AdLoadRetry::CountFailure(interstitialRetryAttempt);
    Invoke(&IntesitialAdMaxSDK::LoadInterstitial, AdLoadRetry::DelaySeconds(interstitialRetryAttempt));
    engine::Debug::Log("Interstitial failed to load with error code: " + error.CodeName());
}

void IntesitialAdMaxSDK::OnInterstitialDisplayFailed(const std::string& adUnitId,
                                                     const engine::AdErrorInfo& error,
                                                     const engine::AdInfo&) {
    if (!Mine(adUnitId)) return;
    engine::Debug::Log("Interstitial failed to display with error code: " + error.CodeName());
    // The failed showing is not repeated; the new advertisement waits for the next request to
    // show. The retry count stays as it is, since it covers loads only.
    LoadInterstitial();
}

void IntesitialAdMaxSDK::OnInterstitialHidden(const std::string& adUnitId, const engine::AdInfo&) {
    if (!Mine(adUnitId)) return;
    engine::Debug::Log("Interstitial dismissed");
    LoadInterstitial();
}

void IntesitialAdMaxSDK::OnInterstitialRevenuePaid(const std::string& adUnitId, const engine::AdInfo&) {
    if (!Mine(adUnitId)) return;
    (void)engine::AdMediation::GetSdkConfiguration();
    engine::Debug::Log("Interstitial revenue paid");
}
