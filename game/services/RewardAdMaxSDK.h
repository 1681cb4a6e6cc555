#pragma once
// The rewarded advertisement placement: keeps one rewarded advertisement of its unit loaded (loads one
// before its first frame, the next one whenever one has been shown or failed to show, and retries a
// failed load after the AdLoadRetry wait), shows it on request, and keeps the grant flag the game's
// reward routines watch: cleared each time an advertisement is displayed, set when one grants its
// reward, and cleared by nothing else, so it stays set after the advertisement closes.
//
// It is the combat's and the progression's rewarded placement (IRewardedAd, registered with
// RewardedAds while it lives; the first placement created keeps the seam). Its object survives scene
// loads. Handlers act on events of its own unit only.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/services/AdError.h"
#include "engine/services/AdRecords.h"
#include "game/combat/RewardedAds.h"

class RewardAdMaxSDK : public engine::Behaviour, public IRewardedAd {
public:
    // Settings; the game fills them from services.json (see GameServices).
    std::string MaxSdkKey = "ENTER_MAX_SDK_KEY_HERE";
    std::string RewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
    // Failed loads since the last successful one.
    int32_t rewardedRetryAttempt = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows the loaded advertisement; with none ready, nothing (no load request, no log).
    void ShowRewardedAd() override;
    bool isRewardGaranted() const override { return rewardGranted_; }
    // Requests the next advertisement of the unit (also the target of the delayed retry).
    void LoadRewardedAd();

private:
    bool Mine(const std::string& adUnitId) const { return adUnitId == RewardedAdUnitId; }
    void OnAdLoaded(const std::string& adUnitId, const engine::AdInfo& info);
    void OnAdLoadFailed(const std::string& adUnitId, const engine::AdErrorInfo& error);
    void OnAdDisplayFailed(const std::string& adUnitId, const engine::AdErrorInfo& error,
                           const engine::AdInfo& info);
    void OnAdDisplayed(const std::string& adUnitId, const engine::AdInfo& info);
    void OnAdClicked(const std::string& adUnitId, const engine::AdInfo& info);
    void OnAdHidden(const std::string& adUnitId, const engine::AdInfo& info);
    void OnAdReceivedReward(const std::string& adUnitId, const engine::AdReward& reward,
                            const engine::AdInfo& info);
    void OnAdRevenuePaid(const std::string& adUnitId, const engine::AdInfo& info);

    bool rewardGranted_ = false;
};
