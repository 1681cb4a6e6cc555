/*
 * Start gives the SDK its key, attaches the handlers to the mediation's banner events, then
 * creates the banner and shows it. The events are not limited to one unit, so each handler
 * compares the reported id with BannerAdUnitId before it logs anything. The handlers keep no
 * state, and showing and hiding address the banner by that same id.
 */
#include "game/services/BannerAdMaxSDK.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/services/AdMediation.h"

void BannerAdMaxSDK::Awake() {
    // The manager and the other placements make the same call; this one also keeps a banner that
    // sits on an object of its own.
    engine::DontDestroyOnLoad(&GetGameObject());
}

void BannerAdMaxSDK::Start() {
    engine::AdMediation::SetSdkKey(MaxSdkKey);
    engine::AdMediation::InitializeSdk();
    engine::BannerAdEvents& events = engine::AdMediation::Banner();
    // Attached before the banner is created, so that the result of its first load already finds
    // the handlers in place.
    events.loaded.Subscribe([this](auto& id, auto& info) { OnBannerAdLoaded(id, info); }, this);
    events.loadFailed.Subscribe([this](auto& id, auto& error) { OnBannerAdLoadFailed(id, error); }, this);
    events.clicked.Subscribe([this](auto& id, auto& info) { OnBannerAdClicked(id, info); }, this);
    events.revenuePaid.Subscribe([this](auto& id, auto& info) { OnBannerAdRevenuePaid(id, info); }, this);
    engine::AdMediation::CreateBanner(BannerAdUnitId, engine::BannerPosition::BottomCenter);
    engine::AdMediation::SetBannerBackgroundColor(BannerAdUnitId, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    // Comes after CreateBanner, because showing refers to a banner by its unit id.
    ShowBannerAd();
}

void BannerAdMaxSDK::ShowBannerAd() {
    engine::AdMediation::ShowBanner(BannerAdUnitId);
}

void BannerAdMaxSDK::HideBannerAd() {
    engine::AdMediation::HideBanner(BannerAdUnitId);
}

void BannerAdMaxSDK::OnBannerAdLoaded(const std::string& adUnitId, const engine::AdInfo&) {
    if (Mine(adUnitId)) engine::Debug::Log("Banner ad loaded");
}

void BannerAdMaxSDK::OnBannerAdLoadFailed(const std::string& adUnitId, const engine::AdErrorInfo& error) {
    if (Mine(adUnitId)) engine::Debug::Log("Banner ad failed to load with error code: " + error.CodeName());
}

void BannerAdMaxSDK::OnBannerAdClicked(const std::string& adUnitId, const engine::AdInfo&) {
    if (Mine(adUnitId)) engine::Debug::Log("Banner ad clicked");
}

void BannerAdMaxSDK::OnBannerAdRevenuePaid(const std::string& adUnitId, const engine::AdInfo&) {
    if (!Mine(adUnitId)) return;
    (void)engine::AdMediation::GetSdkConfiguration();
    engine::Debug::Log("Banner ad revenue paid");
}
