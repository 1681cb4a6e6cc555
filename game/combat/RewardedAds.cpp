/*
 * Show and Granted look the placement up afresh on each call, so a destroyed one counts as no
 * advertisement.
 */
#include "game/combat/RewardedAds.h"

IRewardedAd* RewardedAds::Placement() {
    // The cast also gives null for a component that does not implement IRewardedAd.
    return dynamic_cast<IRewardedAd*>(placement_.Get());
}

void RewardedAds::SetPlacement(engine::Component* placement) {
    placement_ = placement;
}

void RewardedAds::Show() {
    if (IRewardedAd* ad = Placement()) ad->ShowRewardedAd();
}

bool RewardedAds::Granted() {
    const IRewardedAd* ad = Placement();
    return ad != nullptr && ad->isRewardGaranted();
}
