#pragma once
// The plain records of the ad mediation SDK: the formats, banner positions, the information record every
// ad event carries, the reward of a rewarded ad and the SDK's configuration.

#include <string>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded };

enum class BannerPosition { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;       // "BANNER", "INTER", "REWARDED"
    std::string networkName;  // who filled the ad
    double revenue = 0.0;     // what the impression earned (revenue paid events)
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdSdkConfiguration {
    bool isInitialized = false;
    std::string countryCode;  // two letters
    bool isTestMode = false;
};

}  // namespace engine
