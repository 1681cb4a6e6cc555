#pragma once
// What the combat's reward buttons (damage boost, heal, shield, free grenades) need from the rewarded
// advertisement placement: ask it to show an advertisement and read whether the reward was granted. The
// ad manager's rewarded placement implements IRewardedAd and registers itself here while it lives, so
// the game's modules reach it without depending on the services module that owns it. No placement
// registered means "no advertisement": a routine that waits for one keeps waiting.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class IRewardedAd {
public:
    virtual ~IRewardedAd() = default;
    virtual void ShowRewardedAd() = 0;
    // Cleared when an advertisement is displayed, set when its reward arrives.
    virtual bool isRewardGaranted() const = 0;
};

class RewardedAds {
public:
    // The live placement, or null when none is registered or it has been destroyed.
    static IRewardedAd* Placement();
    // The component must implement IRewardedAd; null unregisters.
    static void SetPlacement(engine::Component* placement);
    // Asks the placement, if there is one, to show an advertisement.
    static void Show();
    // Whether a placement is registered and its reward flag is set. The flag is not consumed: every
    // routine that waits for it sees the same grant, and a flag left set by an earlier advertisement
    // counts until the next advertisement is displayed.
    static bool Granted();

private:
    static inline engine::Ref<engine::Component> placement_;
};
