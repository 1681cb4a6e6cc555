#include "game/combat/RewardedAds.h"

IRewardedAd* RewardedAds::Placement() {
    return dynamic_cast<IRewardedAd*>(placement_.Get());
}

void RewardedAds::SetPlacement(engine::Component* placement) {
    placement_ = placement;
}

void RewardedAds::Show() {
    if (IRewardedAd* ad = Placement()) ad->ShowRewardedAd();
}
