/*
 * Builds the services object from the settings and ties its creation to scene loading. The
 * sceneLoaded handler calls EnsureCreated after each load: the first call builds the object, and
 * later ones find MaxAdsManager::instance set and return it. Review goes the other way, from that
 * shared manager to the review component on the same object.
 */
#include "game/services/GameServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneManager.h"
#include "engine/services/ServicesSystem.h"
#include "game/services/InAppReview.h"
#include "game/services/MaxAdsManager.h"
#include "game/services/PushNotification.h"
#include "game/services/SocialInt.h"

namespace {

constexpr const char* kObjectName = "Game Services";

}  // namespace

MaxAdsManager* GameServices::EnsureCreated(const engine::ServiceSettings& settings) {
    // The shared manager is the sole sign that the object exists, so settings passed once there is
    // one are ignored.
    if (MaxAdsManager* existing = MaxAdsManager::instance.Get()) return existing;
    // Built inactive and activated last, so every component is created with its settings in place.
    engine::GameObject* root = engine::GameObject::Create(kObjectName);
    root->SetActive(false);
    const engine::AdSettings& ads = settings.ads;
    auto* manager = root->AddComponent<MaxAdsManager>();
    auto* rewarded = root->AddComponent<RewardAdMaxSDK>();
    rewarded->MaxSdkKey = ads.sdkKey;
    rewarded->RewardedAdUnitId = ads.rewardedAdUnitId;
    auto* interstitial = root->AddComponent<IntesitialAdMaxSDK>();
    interstitial->MaxSdkKey = ads.sdkKey;
    interstitial->InterstitialAdUnitId = ads.interstitialAdUnitId;
    auto* banner = root->AddComponent<BannerAdMaxSDK>();
    banner->MaxSdkKey = ads.sdkKey;
    banner->BannerAdUnitId = ads.bannerAdUnitId;
    // Rewarded(), Interstitial() and Banner() of the manager read these references; one left unset
    // would count as no advertisement even though its component is on the object.
    manager->RewardAdMaxSDK = rewarded;
    manager->IntesitialAdMaxSDK = interstitial;
    manager->BannerAdMaxSDK = banner;
    root->AddComponent<PushNotification>()->appId = settings.push.appId;
    root->AddComponent<SocialInt>();
    root->AddComponent<InAppReview>()->privacyPolicyUrl = settings.privacyPolicyUrl;
    // The Awake calls follow from this: the manager becomes the shared instance and the placements
    // take their seams, with ids and references already filled in.
    root->SetActive(true);
    return manager;
}

MaxAdsManager* GameServices::EnsureCreated() {
    return EnsureCreated(engine::ServicesSystem::Get().Settings());
}

InAppReview* GameServices::Review() {
    MaxAdsManager* manager = MaxAdsManager::instance.Get();
    // A manager that a scene brought along may have no review component beside it, so callers must
    // expect null even when advertisements work.
    return manager ? manager->GetGameObject().GetComponent<InAppReview>() : nullptr;
}

void RegisterGameServices() {
    static bool registered = false;
    // A second subscription would run EnsureCreated twice for each load.
    if (registered) return;
    registered = true;
    // Callable by name, so a scene can bind them to its buttons.
    engine::Messages::Register<&InAppReview::ReviewApp>("ReviewApp");
    engine::Messages::Register<&InAppReview::OpenPrivacyPolicy>("OpenPrivacyPolicy");
    engine::SceneManager::sceneLoaded.Subscribe([](engine::Scene&) { GameServices::EnsureCreated(); });
}
