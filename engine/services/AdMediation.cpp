/*
 * Forwards the game's static calls to one process-wide state that holds the SDK key, the handlers
 * and the local network. The load and show forwarders check nothing themselves: the network asks
 * IsInitialized() and reports a refusal as an event. It raises its results through the same event
 * sets that Rewarded(), Interstitial() and Banner() hand to the placements. SetSdkKey has to come
 * before InitializeSdk, and InitializeSdk before the first load.
 */
#include "engine/services/AdMediation.h"

#include "engine/core/Debug.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/ServicesSystem.h"

namespace engine {
namespace {

struct AdState {
    std::string sdkKey;
    bool initialized = false;
    RewardedAdEvents rewarded;
    InterstitialAdEvents interstitial;
    BannerAdEvents banner;
    LocalAdNetwork network;
};

AdState& State() {
    static AdState state;
    ServicesSystem::Get();  // registers the callback phase on first use
    return state;
}

}  // namespace

void AdMediation::SetSdkKey(std::string sdkKey) {
    State().sdkKey = std::move(sdkKey);
}

void AdMediation::InitializeSdk() {
    AdState& state = State();
    // The key is looked at only on the way to becoming initialised, so a SetSdkKey after that
    // changes the stored text and nothing else.
    if (state.initialized) return;
    if (state.sdkKey.empty()) {
        Debug::LogError("Ad mediation: the SDK key is empty; the SDK stays uninitialised");
        return;
    }
    state.initialized = true;
}

bool AdMediation::IsInitialized() {
    return State().initialized;
}

AdSdkConfiguration AdMediation::GetSdkConfiguration() {
    // Only the first field follows the state; the country and the test mode are constants.
    return {State().initialized, "ZZ", true};
}

void AdMediation::LoadRewardedAd(const std::string& id) {
    State().network.Load(AdFormat::Rewarded, id);
}
bool AdMediation::IsRewardedAdReady(const std::string& id) {
    return State().network.IsReady(AdFormat::Rewarded, id);
}
void AdMediation::ShowRewardedAd(const std::string& id) {
    State().network.Show(AdFormat::Rewarded, id);
}

void AdMediation::LoadInterstitial(const std::string& id) {
    State().network.Load(AdFormat::Interstitial, id);
}
bool AdMediation::IsInterstitialReady(const std::string& id) {
    return State().network.IsReady(AdFormat::Interstitial, id);
}
void AdMediation::ShowInterstitial(const std::string& id) {
    State().network.Show(AdFormat::Interstitial, id);
}

void AdMediation::CreateBanner(const std::string& id, BannerPosition position) {
    State().network.CreateBanner(id, position);
}
void AdMediation::SetBannerBackgroundColor(const std::string& id, Color color) {
    State().network.SetBannerBackgroundColor(id, color);
}
void AdMediation::ShowBanner(const std::string& id) {
    State().network.ShowBanner(id);
}
void AdMediation::HideBanner(const std::string& id) {
    State().network.HideBanner(id);
}

RewardedAdEvents& AdMediation::Rewarded() {
    return State().rewarded;
}
InterstitialAdEvents& AdMediation::Interstitial() {
    return State().interstitial;
}
BannerAdEvents& AdMediation::Banner() {
    return State().banner;
}
LocalAdNetwork& AdMediation::Network() {
    return State().network;
}

// The handlers go too, so after a reset placements must register again, and a key and
// InitializeSdk are needed before a load can succeed.
void AdMediation::Reset() {
    AdState& state = State();
    state.sdkKey.clear();
    state.initialized = false;
    state.rewarded.Clear();
    state.interstitial.Clear();
    state.banner.Clear();
    state.network.Reset();
}

}  // namespace engine
