#pragma once
// Where the level flow finds the interstitial advertisement it shows before a level change. The ad
// placements live in a later module, which installs its placement here; until one is installed,
// showing an interstitial does nothing. Showing is fire and forget: the level change never waits.

class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    virtual void ShowInterstitial() = 0;
};

class Interstitials {
public:
    // Not owned; it must outlive its use. nullptr removes it.
    static void SetPlacement(IInterstitialAd* placement);
    static IInterstitialAd* Placement();
    // Asks the installed placement to show, when the internet is reachable (mobile data or local
    // network). True when it was asked.
    static bool ShowIfReachable();
};
