#pragma once
// The interstitial placement: keeps one full-screen advertisement of its unit loaded (loads one before
// its first frame, the next one whenever one has been shown or failed to show, and retries a failed
// load after the AdLoadRetry wait) and shows it on request. It is the level flow's interstitial
// (IInterstitialAd, installed with Interstitials while it lives; the first placement created keeps the
// seam), asked before every level change; showing never holds the change up. Its object survives scene
// loads. Handlers act on events of its own unit only.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/services/AdError.h"
#include "engine/services/AdRecords.h"
#include "game/flow/Interstitials.h"

class IntesitialAdMaxSDK : public engine::Behaviour, public IInterstitialAd {
public:
    // Settings; the game fills them from services.json (see GameServices).
    std::string MaxSdkKey = "ENTER_MAX_SDK_KEY_HERE";
    std::string InterstitialAdUnitId = "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE";
    // Failed loads since the last successful one.
    int32_t interstitialRetryAttempt = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows the loaded advertisement; with none ready, nothing (no load request, no log).
    void ShowInterstitial() override;
    // Requests the next advertisement of the unit (also the target of the delayed retry).
    void LoadInterstitial();

private:
    bool Mine(const std::string& adUnitId) const { return adUnitId == InterstitialAdUnitId; }
    void OnInterstitialLoaded(const std::string& adUnitId, const engine::AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const engine::AdErrorInfo& error);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, const engine::AdErrorInfo& error,
                                     const engine::AdInfo& info);
    void OnInterstitialHidden(const std::string& adUnitId, const engine::AdInfo& info);
    void OnInterstitialRevenuePaid(const std::string& adUnitId, const engine::AdInfo& info);
};
