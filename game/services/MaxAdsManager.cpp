/*
 * Decides in Awake which manager is the shared one and answers the static accessors from it. A
 * later manager goes through DestroyDuplicate, which retires its own placements and then itself.
 * The accessors look the instance up on each call, so they follow its creation and destruction.
 */
#include "game/services/MaxAdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"

namespace {

// Disabled first, so that it never starts (no SDK start, no handlers, no load) in the frame before the
// destroy takes effect.
void Retire(engine::Behaviour* placement) {
    if (placement == nullptr) return;
    placement->SetEnabled(false);
    engine::Destroy(&placement->GetGameObject());
}

}  // namespace

void MaxAdsManager::Awake() {
    if (MaxAdsManager* first = instance.Get(); first != nullptr && first != this) {
        DestroyDuplicate();
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&GetGameObject());
}

void MaxAdsManager::DestroyDuplicate() {
    // Dereferenced without a check: Awake calls this only after finding another manager in
    // instance.
    const MaxAdsManager& first = *instance.Get();
    // A duplicate may refer to the same placements as the first manager; retiring those would take
    // the advertisements from the manager that stays.
    if (IntesitialAdMaxSDK.Get() != first.IntesitialAdMaxSDK.Get()) Retire(IntesitialAdMaxSDK.Get());
    if (RewardAdMaxSDK.Get() != first.RewardAdMaxSDK.Get()) Retire(RewardAdMaxSDK.Get());
    if (BannerAdMaxSDK.Get() != first.BannerAdMaxSDK.Get()) Retire(BannerAdMaxSDK.Get());
    Retire(this);
}

void MaxAdsManager::OnDestroy() {
    // A retired duplicate passes through here as well and must not clear the first manager's
    // entry.
    if (instance.Get() == this) instance = nullptr;
}

RewardAdMaxSDK* MaxAdsManager::Rewarded() {
    const MaxAdsManager* manager = instance.Get();
    return manager ? manager->RewardAdMaxSDK.Get() : nullptr;
}

IntesitialAdMaxSDK* MaxAdsManager::Interstitial() {
    const MaxAdsManager* manager = instance.Get();
    return manager ? manager->IntesitialAdMaxSDK.Get() : nullptr;
}

BannerAdMaxSDK* MaxAdsManager::Banner() {
    const MaxAdsManager* manager = instance.Get();
    return manager ? manager->BannerAdMaxSDK.Get() : nullptr;
}
