#pragma once
// The ad mediation SDK as the game's placements see it: set the SDK key, initialise, then per format
// load an ad of a unit, ask whether it is ready and show it; a banner is created at a screen position,
// given a background colour, shown and hidden. Results come back through the per-format events
// (Rewarded(), Interstitial(), Banner()), always from the services' callback phase of a later frame,
// never inside the call that asked.
//
// The ads are served by the LocalAdNetwork (Network()): it fills after a configurable latency, can be
// told to fail loads or displays with a named code, and lets a person or a headless policy decide how a
// full-screen ad ends. Nothing reaches the network.

#include <string>

#include "engine/math/Color.h"
#include "engine/services/AdFormatEvents.h"
#include "engine/services/AdRecords.h"

namespace engine {

class LocalAdNetwork;

class AdMediation {
public:
    static void SetSdkKey(std::string sdkKey);
    // Initialises with the key set before; an empty key is refused with a log line. Calling it again is
    // harmless.
    static void InitializeSdk();
    static bool IsInitialized();
    static AdSdkConfiguration GetSdkConfiguration();

    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId);

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId);

    // Creating a banner starts loading it.
    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);

    static RewardedAdEvents& Rewarded();
    static InterstitialAdEvents& Interstitial();
    static BannerAdEvents& Banner();

    // The local backend, for screens and tests (clicks, the end of a full-screen ad).
    static LocalAdNetwork& Network();

    // Forgets the key, the handlers and every ad (engine shutdown).
    static void Reset();
};

}  // namespace engine
