#pragma once
// The single access point to the advertisement placements: the first ad manager created becomes the
// shared instance and survives scene loads; a later one (a scene that carries its own) destroys itself
// and its own placements before they start, so there is only ever one SDK start, one set of handlers,
// one load loop and one banner. The instance stays the first.
//
// Game code never needs the instance to exist: Rewarded(), Interstitial() and Banner() are null when
// there is no manager or no such placement, which counts as "no advertisement". The combat and
// progression reach the rewarded placement through RewardedAds, the level flow the interstitial
// through Interstitials.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/services/BannerAdMaxSDK.h"
#include "game/services/IntesitialAdMaxSDK.h"
#include "game/services/RewardAdMaxSDK.h"

class MaxAdsManager : public engine::Behaviour {
public:
    // The shared instance; null until the first manager is created (and after it is destroyed).
    static inline engine::Ref<MaxAdsManager> instance;

    // The placements (scene settings).
    engine::Ref<::IntesitialAdMaxSDK> IntesitialAdMaxSDK;
    engine::Ref<::RewardAdMaxSDK> RewardAdMaxSDK;
    engine::Ref<::BannerAdMaxSDK> BannerAdMaxSDK;

    void Awake() override;
    void OnDestroy() override;

    // The shared instance's placements, or null.
    static ::RewardAdMaxSDK* Rewarded();
    static ::IntesitialAdMaxSDK* Interstitial();
    static ::BannerAdMaxSDK* Banner();

private:
    void DestroyDuplicate();
};
