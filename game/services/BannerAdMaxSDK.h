#pragma once
// The banner placement: before its first frame it creates the banner of its unit at the bottom centre
// of the screen on a fully transparent background and shows it; nothing in the game hides it. Banner
// failures are only logged, never retried. Its object survives scene loads. Handlers act on events of
// its own unit only.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/services/AdError.h"
#include "engine/services/AdRecords.h"

class BannerAdMaxSDK : public engine::Behaviour {
public:
    // Settings; the game fills them from services.json (see GameServices).
    std::string MaxSdkKey = "ENTER_MAX_SDK_KEY_HERE";
    std::string BannerAdUnitId = "ENTER_BANNER_AD_UNIT_ID_HERE";

    void Awake() override;
    void Start() override;

    void ShowBannerAd();
    void HideBannerAd();

private:
    bool Mine(const std::string& adUnitId) const { return adUnitId == BannerAdUnitId; }
    void OnBannerAdLoaded(const std::string& adUnitId, const engine::AdInfo& info);
    void OnBannerAdLoadFailed(const std::string& adUnitId, const engine::AdErrorInfo& error);
    void OnBannerAdClicked(const std::string& adUnitId, const engine::AdInfo& info);
    void OnBannerAdRevenuePaid(const std::string& adUnitId, const engine::AdInfo& info);
};
