/*
 * Keeps a rewarded advertisement loaded and records whether the latest showing earned its reward.
 * Start attaches the handlers and requests the first load; a hidden or failed display requests the
 * next one at once, a failed load after the AdLoadRetry wait. rewardGranted_ is cleared when an
 * advertisement appears and set when the reward event arrives. Other code reaches the placement
 * through the RewardedAds seam, held from Awake to OnDestroy. Handlers ignore events of other
 * units.
 */
#include "game/services/RewardAdMaxSDK.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/services/AdMediation.h"
#include "game/services/AdLoadRetry.h"

void RewardAdMaxSDK::Awake() {
    engine::DontDestroyOnLoad(&GetGameObject());
    // Only an empty seam is filled, so a second placement, such as that of a duplicate manager,
    // does not displace the first.
    if (RewardedAds::Placement() == nullptr) RewardedAds::SetPlacement(this);
}

void RewardAdMaxSDK::Start() {
    engine::AdMediation::SetSdkKey(MaxSdkKey);
    engine::AdMediation::InitializeSdk();
    engine::RewardedAdEvents& events = engine::AdMediation::Rewarded();
    events.loaded.Subscribe([this](auto& id, auto& info) { OnAdLoaded(id, info); }, this);
    events.loadFailed.Subscribe([this](auto& id, auto& error) { OnAdLoadFailed(id, error); }, this);
    events.displayFailed.Subscribe(
        [this](auto& id, auto& error, auto& info) { OnAdDisplayFailed(id, error, info); }, this);
    events.displayed.Subscribe([this](auto& id, auto& info) { OnAdDisplayed(id, info); }, this);
    events.clicked.Subscribe([this](auto& id, auto& info) { OnAdClicked(id, info); }, this);
    events.hidden.Subscribe([this](auto& id, auto& info) { OnAdHidden(id, info); }, this);
    events.rewardReceived.Subscribe(
        [this](auto& id, auto& reward, auto& info) { OnAdReceivedReward(id, reward, info); }, this);
    events.revenuePaid.Subscribe([this](auto& id, auto& info) { OnAdRevenuePaid(id, info); }, this);
    // Comes after the subscriptions, because the retry of a failed first load depends on the
    // loadFailed handler being attached.
    LoadRewardedAd();
}

void RewardAdMaxSDK::OnDestroy() {
    // The check keeps a placement that never held the seam from emptying it for the one that does.
    // Without the reset the seam would point to a destroyed object.
    if (RewardedAds::Placement() == this) RewardedAds::SetPlacement(nullptr);
}

void RewardAdMaxSDK::ShowRewardedAd() {
    // With nothing ready the request is dropped, not queued: an advertisement that loads later
    // does not appear by itself. This method leaves rewardGranted_ as it was.
    if (engine::AdMediation::IsRewardedAdReady(RewardedAdUnitId))
        engine::AdMediation::ShowRewardedAd(RewardedAdUnitId);
}

void RewardAdMaxSDK::LoadRewardedAd() {
    engine::AdMediation::LoadRewardedAd(RewardedAdUnitId);
}

void RewardAdMaxSDK::OnAdLoaded(const std::string& adUnitId, const engine::AdInfo&) {
    if (!Mine(adUnitId)) return;
    // Ends a run of failures, so the next failed load is counted from 0 again and its wait does
    // not depend on the earlier ones.
    rewardedRetryAttempt = 0;
    engine::Debug::Log("Rewarded ad loaded");
}

void RewardAdMaxSDK::OnAdLoadFailed(const std::string& adUnitId, const engine::AdErrorInfo& error) {
    if (!Mine(adUnitId)) return;
    // The new count is stored first, because the delay is computed from it. The retry goes through
    // LoadRewardedAd, so another failure comes back here and continues the count.
    rewardedRetryAttempt = AdLoadRetry::CountFailure(rewardedRetryAttempt);
    Invoke(&RewardAdMaxSDK::LoadRewardedAd, AdLoadRetry::DelaySeconds(rewardedRetryAttempt));
    engine::Debug::Log("Rewarded ad failed to load with error code: " + error.CodeName());
}

void RewardAdMaxSDK::OnAdDisplayFailed(const std::string& adUnitId, const engine::AdErrorInfo& error,
                                       const engine::AdInfo&) {
    if (!Mine(adUnitId)) return;
    engine::Debug::Log("Rewarded ad failed to display with error code: " + error.CodeName());
    // An advertisement that could not be shown is replaced right away, with no wait and no change
    // to the retry count.
    LoadRewardedAd();
}

void RewardAdMaxSDK::OnAdDisplayed(const std::string& adUnitId, const engine::AdInfo&) {
    if (!Mine(adUnitId)) return;
    // Cleared at the start of a showing, so that a reward from the previous advertisement cannot
    // count for this one.
    rewardGranted_ = false;
    engine::Debug::Log("Rewarded ad displayed");
}

void RewardAdMaxSDK::OnAdClicked(const std::string& adUnitId, const engine::AdInfo&) {
    if (Mine(adUnitId)) engine::Debug::Log("Rewarded ad clicked");
}

void RewardAdMaxSDK::OnAdHidden(const std::string& adUnitId, const engine::AdInfo&) {
    if (!Mine(adUnitId)) return;
    engine::Debug::Log("Rewarded ad dismissed");
    // Only the next load is started. rewardGranted_ keeps its value, so the outcome can still be
    // read after the advertisement has closed.
    LoadRewardedAd();
}

void RewardAdMaxSDK::OnAdReceivedReward(const std::string& adUnitId, const engine::AdReward&,
                                        const engine::AdInfo&) {
    if (!Mine(adUnitId)) return;
    // The arrival of the event is what counts; the contents of the reward record are not used.
    rewardGranted_ = true;
    engine::Debug::Log("Rewarded ad received reward");
}

void RewardAdMaxSDK::OnAdRevenuePaid(const std::string& adUnitId, const engine::AdInfo&) {
    if (!Mine(adUnitId)) return;
    (void)engine::AdMediation::GetSdkConfiguration();
    engine::Debug::Log("Rewarded ad revenue paid");
}
